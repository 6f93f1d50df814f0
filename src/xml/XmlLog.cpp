#include "xml/XmlLog.h"

namespace pellar {

LogCallback xmlLogFunction = nullptr;

}  // namespace pellar
