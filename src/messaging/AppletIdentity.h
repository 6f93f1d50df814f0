#pragma once

#include <string>

namespace pellar {

struct AppletIdentity {
    std::u16string appletID;
    std::u16string appletVersion;
    std::u16string appletInstanceID;
};

}  // namespace pellar
