/*
 * Rebuilds one entry as a message in a temporary gettext file, has libgettextpo compare its format
 * directives, and returns the first error reported. The library reports through plain callbacks,
 * so the result travels through a file-level pointer that is set only around the check, while the
 * lock is held.
 */
#include "ModuleFolders/Formats/Po/PoFormatCheck.h"

#include "ModuleFolders/Formats/Po/GettextPo.h"

#include <gettext-po.h>

#include <algorithm>

namespace lirane {

namespace {

std::optional<std::string>* current_problem = nullptr; // written under the library's lock

void on_problem(int severity, po_message_t, const char*, std::size_t, std::size_t, int,
                const char* text) {
    // The first error is kept; warnings and later errors are dropped.
    if (severity != PO_SEVERITY_WARNING && !*current_problem) {
        *current_problem = text;
    }
}

void on_problem_pair(int severity, po_message_t, const char*, std::size_t, std::size_t, int,
                     const char* text, po_message_t, const char*, std::size_t, std::size_t, int,
                     const char*) {
    on_problem(severity, nullptr, nullptr, 0, 0, 0, text);
}

const po_xerror_handler PROBLEM_HANDLER{on_problem, on_problem_pair};

// "c-format" counts, while "no-c-format" and "fuzzy" do not.
bool checks_format(const std::string& flag) {
    return flag.ends_with("-format") && !flag.starts_with("no-");
}

} // namespace

std::optional<std::string> po_format_problem(const PoEntry& entry) {
    // Without a format flag there is nothing to compare, so the lock is not taken.
    if (std::none_of(entry.flags.begin(), entry.flags.end(), checks_format)) {
        return std::nullopt;
    }
    const auto lock = lock_gettextpo();
    // A message belongs to a file, which frees it.
    po_file_t file = po_file_create();
    po_message_iterator_t iterator = po_message_iterator(file, nullptr);
    po_message_t message = po_message_create();
    po_message_set_msgid(message, entry.msgid.c_str());
    // An empty plural msgid marks a singular entry, where only the first msgstr counts; otherwise
    // msgstr[0], msgstr[1] and so on are set by index.
    if (entry.msgid_plural.empty()) {
        po_message_set_msgstr(message, entry.msgstr.empty() ? "" : entry.msgstr.front().c_str());
    } else {
        po_message_set_msgid_plural(message, entry.msgid_plural.c_str());
        for (std::size_t form = 0; form < entry.msgstr.size(); ++form) {
            po_message_set_msgstr_plural(message, static_cast<int>(form),
                                         entry.msgstr[form].c_str());
        }
    }
    for (const auto& flag : entry.flags) {
        if (checks_format(flag)) {
            po_message_set_format(message, flag.c_str(), 1);
        }
    }
    po_message_insert(iterator, message);
    std::optional<std::string> problem;
    current_problem = &problem;
    po_message_check_format(message, &PROBLEM_HANDLER);
    current_problem = nullptr;
    po_message_iterator_free(iterator);
    po_file_free(file);
    return problem;
}

} // namespace lirane
