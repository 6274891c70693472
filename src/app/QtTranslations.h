// Qt's own texts (the standard buttons of message boxes, the file dialogs and their overwrite
// question) in the interface language, from the translations that Qt installs.
#pragma once

namespace talu {

// Spanish (0) installs Qt's Spanish catalogue, English (1) removes it. Without the catalogue
// Qt's texts stay in English.
void ApplyQtLanguage(int language);

}  // namespace talu
