#include "app/windows/u_prog.h"

namespace app {

void Tprog::ConvertAndSave() {}

} // namespace app
