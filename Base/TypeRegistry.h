#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace lirane {

// Adds a factory to a registry keyed by project type: factories unsupported on this system
// are left out, and a type registered again keeps its place and gets the new factory (so a
// plugin can replace a built-in format). Factory needs `project_type` and `environ_supported`.
template <class Factory>
void register_by_project_type(std::vector<Factory>& factories, Factory factory) {
    if (!factory.environ_supported) {
        return;
    }
    const auto existing = std::find_if(factories.begin(), factories.end(), [&](const Factory& f) {
        return f.project_type == factory.project_type;
    });
    if (existing != factories.end()) {
        *existing = std::move(factory);
    } else {
        factories.push_back(std::move(factory));
    }
}

// The factory of that project type in a registry; null when none is registered.
template <class Factory>
const Factory* find_by_project_type(const std::vector<Factory>& factories,
                                    const std::string& project_type) {
    const auto it = std::find_if(factories.begin(), factories.end(),
                                 [&](const Factory& f) { return f.project_type == project_type; });
    return it == factories.end() ? nullptr : &*it;
}

} // namespace lirane
