#pragma once

namespace lirane {

// Projects of a hundred thousand items take a hundred megabytes of small allocations. With
// 4 KiB pages every one of them is a page fault when first touched, which on virtual
// machines costs about 10 µs each: a quarter of a second per 100 MB. glibc can back its heap
// with transparent huge pages instead, but only when told so in the environment before the
// process starts; so the program restarts itself once with that setting. Call first thing in
// main(). Does nothing where it does not apply (other C libraries, already set, exec fails).
void use_huge_page_heap(char** argv);

} // namespace lirane
