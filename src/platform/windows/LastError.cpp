#include "platform/LastError.h"

#include <typeinfo>
#include <windows.h>

namespace pellar {

// The code is a DWORD; the log lines print it with %d, as the Windows binding does.
int lastSystemError() { return static_cast<int>(GetLastError()); }

void clearSystemError() { SetLastError(ERROR_SUCCESS); }

}  // namespace pellar

// A handler of "any other fault" reports the last system error as it stood when the
// fault was thrown. The unwinder of this C++ run time resets it on the way (the
// platform's own compilers keep it), so the module's throw records it and every catch
// puts it back. The build routes the run time's two entry points through these
// (--wrap), for the applet's own code and for the run time's throws alike.
namespace {

thread_local DWORD errorAtThrow = ERROR_SUCCESS;

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the run time's own names
extern "C" {

[[noreturn]] void __real___cxa_throw(void *object, std::type_info *type, void (*destroy)(void *));
void *__real___cxa_begin_catch(void *exception);

[[noreturn]] void __wrap___cxa_throw(void *object, std::type_info *type, void (*destroy)(void *)) {
    const DWORD error = GetLastError();
    errorAtThrow = error;
    __real___cxa_throw(object, type, destroy);
}

void *__wrap___cxa_begin_catch(void *exception) {
    void *object = __real___cxa_begin_catch(exception);
    const DWORD error = errorAtThrow;
    SetLastError(error);
    return object;
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)
