// The kinds of the bars of a frame line.
#include "elements/ElementKinds.h"

namespace talu {

int BarKindInLine(int lineCode, int bar, int count) {
  // A bar on an elastic medium keeps its own code along the whole line.
  if (!IsFrame(lineCode) || lineCode == ElementKindRigidEnvironment) return lineCode;
  const auto& line = KindRecord(lineCode).Joints;
  const BarJoint first = bar == 0 ? line[0] : BarJoint::Rigid;
  const BarJoint last = bar + 1 == count ? line[1] : BarJoint::Rigid;
  for (int code = 0; code < ElementKindCount; ++code) {
    const ElementKindRecord& record = KindRecord(code);
    if (record.Family == ElementFamily::Frame && record.Joints[0] == first && record.Joints[1] == last) return code;
  }
  return lineCode;
}

}  // namespace talu
