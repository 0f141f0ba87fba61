#pragma once

namespace lirane {

// The start-up banner: the name in block letters, then two blank lines, then the working
// directory as an info line. Shared by the window and the headless front end.
void print_startup_banner();

} // namespace lirane
