#include "boundary/HostLog.h"

namespace pellar {

LogCallback hostLogFunction = nullptr;

}  // namespace pellar
