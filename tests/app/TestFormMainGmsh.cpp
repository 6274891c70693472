// A tab's solid meshed by Gmsh in a child process while the window pumps its events: closing the
// tab or the window meanwhile is refused, as for any running process, and the mesh goes on to its
// end; Stop ends the child and the same tab meshes again. None of them leaves a process, a work
// file or a freed model behind.
#include <sys/wait.h>

#include <QFile>
#include <cerrno>

#include "WindowFixture.h"
#include "geometry/GeometryGmsh.h"
#include "model/Fem.h"

namespace {

// The unit cube in linear tetrahedra of about the size given, which Gmsh makes.
QString SolidCube(const char* size) {
  return Q((std::string("VOL\xDAMENES\n1 BLOQUE 0 0 0 1 1 1\nMALLADO_PUNTOS\nTODOS ") + size +
            "\nMATERIALES\n1 YOUNG 2e8 POISSON 0.3\nELEMENTOS_VOL\xDAMENES\n1 S\xD3LIDO TETRAEDRO_LINEAL 1\n")
               .c_str());
}
constexpr const char* SecondsOfMeshing = "0.06";
constexpr const char* EndlessMeshing = "0.01";  // millions of tetrahedra: only Stop ends it
constexpr const char* Coarse = "0.25";

// Only reaps a child that is left: the window's own are all gone when it has none.
bool NoChildLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

bool MeshFileLeft() { return QFile::exists(QFile::decodeName((talu::GmshWorkFolder() + "gmsh.msh").c_str())); }

// The child is at work: the heading shows and a child runs (asked without reaping it).
bool GmshMeshes(const TFormMain& window, int tab) {
  siginfo_t child{};
  return window.Tab(tab).StatusMessage == "Mallando vol\xFAmenes" &&
         ::waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) == 0 && child.si_pid == 0;
}

}  // namespace

class TestFormMainGmsh : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8()); }

  void closingWhileGmshMeshesIsRefusedAndTheMeshEnds() {
    struct Case {
      const char* name;
      std::function<void(TFormMain&)> close;
      std::function<bool(const TFormMain&)> closedAfterwards;
    };
    const Case cases[] = {
        {"close the tab", [](TFormMain& window) { window.MenuCloseClick(); },
         [](const TFormMain& window) { return window.TabCount() == 0; }},
        {"close the window", [](TFormMain& window) { window.close(); },
         [](const TFormMain& window) { return !window.isVisible(); }},
        {"exit", [](TFormMain& window) { window.MenuExitClick(); },
         [](const TFormMain& window) { return !window.isVisible(); }},
    };
    for (const Case& c : cases) {
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.DataEditor(0)->setPlainText(SolidCube(SecondsOfMeshing));
      const talu::Fem<double>* meshing = nullptr;
      QStringList faults;
      WhileRunning during(
          window, 0,
          [&] {
            meshing = window.Model(0);
            c.close(window);
            if (window.TabCount() != 1 || window.Model(0) != meshing) faults << "tab closed";
            if (!window.isVisible()) faults << "window closed";
            if (meshing->StopFlag) faults << "mesh stopped";
            if (!window.ToolButtonStop->isEnabled()) faults << "Stop disabled";
          },
          [&] { return GmshMeshes(window, 0); });
      window.MenuMeshClick();
      QVERIFY2(during.Ran(), c.name);
      QVERIFY2(faults.isEmpty(), qPrintable(QString(c.name) + ": " + faults.join("|")));
      // The running tab is passed by, so its unsaved text is not asked about.
      QVERIFY2(script.questions.isEmpty() && script.errors.isEmpty(), c.name);
      QVERIFY2(NoChildLeft() && !MeshFileLeft(), c.name);
      const talu::Fem<double>* fem = window.Model(0);
      QVERIFY2(fem == meshing && fem->Meshed && fem->StopFlag && !fem->Nodes.empty(), c.name);
      QVERIFY2(window.Tab(0).StatusMessage.rfind("Finalizado mallado (nod = ", 0) == 0, c.name);
      QVERIFY2(!window.DataEditor(0)->isReadOnly() && !window.ToolButtonStop->isEnabled(), c.name);
      // With the mesh done the same close goes through.
      script.answers = {talu::MessageAnswer::No};
      c.close(window);
      QVERIFY2(c.closedAfterwards(window), c.name);
    }
  }

  // Closing the tab before the meshing one moves it to a new index; the mesh keeps reporting to
  // it and goes on to its end, and the tab after it is left alone.
  void closingAnEarlierTabWhileGmshMeshesLeavesTheMeshAtWork() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText("TITULO Antes");
    window.DataEditor(0)->document()->setModified(false);
    window.CreateTab(folder.filePath("meshing.talu"));
    window.DataEditor(1)->setPlainText(SolidCube(SecondsOfMeshing));
    window.CreateTab(folder.filePath("after.talu"));
    window.DataEditor(2)->setPlainText("TITULO Luego");
    window.MenuActualizeClick();
    window.PageControl()->setCurrentIndex(1);
    const talu::Fem<double>* meshing = nullptr;
    WhileRunning during(
        window, 1,
        [&] {
          meshing = window.Model(1);
          window.PageControl()->setCurrentIndex(0);
          window.MenuCloseClick();
        },
        [&] { return GmshMeshes(window, 1); });
    window.MenuMeshClick();
    QVERIFY(during.Ran());
    QCOMPARE(window.TabCount(), 2);
    QCOMPARE(script.errors, QStringList{});
    QVERIFY(window.Model(0) == meshing && meshing->Meshed);
    QVERIFY2(window.Tab(0).StatusMessage.rfind("Finalizado mallado (nod = ", 0) == 0, window.Tab(0).StatusMessage.c_str());
    QCOMPARE(window.Tab(1).StatusMessage, std::string());
    QVERIFY(window.Model(1) != nullptr && window.Model(1)->StopFlag);
    QVERIFY(NoChildLeft() && !MeshFileLeft());
  }

  void stopEndsTheGmshChildAndTheTabMeshesAgain() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    editor->setPlainText(SolidCube(Coarse));
    window.MenuMeshClick();
    QVERIFY(window.Model(0)->Meshed);
    const std::string meshed = window.Tab(0).StatusMessage;
    QVERIFY2(meshed.rfind("Finalizado mallado (nod = ", 0) == 0, meshed.c_str());
    const auto counts = std::make_pair(window.Model(0)->Nodes.size(), window.Model(0)->Elements.size());

    editor->setPlainText(SolidCube(EndlessMeshing));
    WhileRunning during(window, 0, [&] { window.ToolButtonStop->trigger(); }, [&] { return GmshMeshes(window, 0); });
    window.MenuMeshClick();
    QVERIFY(during.Ran());
    QCOMPARE(script.errors, QStringList{});  // a stop is no error
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Proceso interrumpido por el usuario"));
    QVERIFY(NoChildLeft());
    QVERIFY(!MeshFileLeft());
    const talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->StopFlag && !fem->Meshed && fem->Nodes.empty() && fem->Elements.empty());
    QVERIFY(!editor->isReadOnly() && !window.ToolButtonStop->isEnabled());
    QVERIFY(window.ToolButtonActualize->isEnabled());

    editor->setPlainText(SolidCube(Coarse));
    window.MenuMeshClick();
    QCOMPARE(script.errors, QStringList{});
    QCOMPARE(window.Tab(0).StatusMessage, meshed);
    QCOMPARE(std::make_pair(window.Model(0)->Nodes.size(), window.Model(0)->Elements.size()), counts);
    QVERIFY(NoChildLeft() && !MeshFileLeft());
  }
};

QTEST_MAIN(TestFormMainGmsh)
#include "TestFormMainGmsh.moc"
