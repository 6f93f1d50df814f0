#include "entry/HostLog.h"

namespace pellar {

LogCallback hostLogFunction = nullptr;

}  // namespace pellar
