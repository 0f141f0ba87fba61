/*
 * Groups the readers by how they recognise files and throws if a group has more than one member.
 */
#include "ModuleFolders/Formats/AutoType/ReaderAmbiguity.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lirane {

void verify_reader_factories(const std::vector<ReaderFactory>& factories) {
    // The pointers refer into `factories`, which outlives them.
    std::vector<std::vector<const ReaderFactory*>> groups;
    for (const auto& factory : factories) {
        if (factory.recognition.extension.empty()) {
            continue; // a reader that names no extension is never chosen by one
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& members) {
            // Comparing with the first member is enough, as all members of a group are equal. If A
            // and C match but B differs, the groups are {A, C} and {B}, and the message lists "A,
            // C".
            return members.front()->recognition == factory.recognition;
        });
        if (group == groups.end()) {
            groups.push_back({&factory});
        } else {
            group->push_back(&factory);
        }
    }
    std::string ambiguous;
    for (const auto& members : groups) {
        // A group of one has no rival.
        if (members.size() < 2) {
            continue;
        }
        std::string line;
        for (const ReaderFactory* member : members) {
            line += (line.empty() ? "" : ", ") + member->project_type;
        }
        ambiguous += line + "\n";
    }
    if (!ambiguous.empty()) {
        throw std::runtime_error("以下reader在识别文件方面存在歧义，请检查是否重载support_"
                                 "file或can_read_by_content方法：\n" +
                                 ambiguous);
    }
}

} // namespace lirane
