#pragma once

#include "Base/Console.h"

#include <sstream>
#include <string>

namespace lirane::test {

// Collects what the console prints (without colours) while the object lives.
class ConsoleCapture {
public:
    ConsoleCapture() { Console::instance().set_output(&stream_, false); }
    ~ConsoleCapture() { Console::instance().set_output(nullptr, false); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string text() const { return stream_.str(); }
    void clear() { stream_.str({}); }

private:
    std::ostringstream stream_;
};

} // namespace lirane::test
