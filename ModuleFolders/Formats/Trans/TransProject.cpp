/*
 * Turns the parsed JSON of a project into a list of categories that can be walked by row number.
 * trans_categories checks the shape on the way down and throws at the first place that does not
 * fit, while the lists beside the rows may be missing. trans_member and trans_elements do the
 * lookups and answer a missing or mistyped node with null or an empty list, so the result of one
 * can go straight into the other. The results point into the JsonDocument, which must outlive
 * them.
 */
#include "ModuleFolders/Formats/Trans/TransProject.h"

#include <fmt/format.h>

#include <stdexcept>

namespace lirane {

namespace {

// The error points at the place where the offending node begins, not at the member that was looked
// for.
std::runtime_error shape_error(const JsonDocument& document, std::string_view file_name,
                               const JsonNode& where, std::string_view what) {
    const auto [line, column] = text_position(document.text(), where.begin);
    return std::runtime_error(fmt::format("{}, line {}, column {}: not a Translator++ project: {}",
                                          file_name, line, column, what));
}

} // namespace

const JsonNode* trans_member(const JsonDocument& document, const JsonNode& object,
                             std::string_view name) {
    if (object.kind != JsonNode::Kind::Object) {
        return nullptr;
    }
    const JsonNode* found = nullptr;
    // The last of duplicate names wins, as in every JSON library that keeps one of them.
    document.for_each_child(object, [&](const JsonNode& member) {
        if (document.key(member) == name) {
            found = &member;
        }
    });
    return found;
}

std::vector<const JsonNode*> trans_elements(const JsonDocument& document, const JsonNode* list) {
    std::vector<const JsonNode*> elements;
    if (list && list->kind == JsonNode::Kind::Array) {
        document.for_each_child(*list,
                                [&](const JsonNode& element) { elements.push_back(&element); });
    }
    return elements;
}

std::vector<TransCategory> trans_categories(const JsonDocument& document,
                                            std::string_view file_name) {
    const JsonNode* project = trans_member(document, document.root(), "project");
    if (!project || project->kind != JsonNode::Kind::Object) {
        throw shape_error(document, file_name, document.root(),
                          "the top object has no \"project\" object");
    }
    const JsonNode* files = trans_member(document, *project, "files");
    if (!files || files->kind != JsonNode::Kind::Object) {
        throw shape_error(document, file_name, *project, "\"project\" has no \"files\" object");
    }
    std::vector<TransCategory> categories;
    document.for_each_child(*files, [&](const JsonNode& object) {
        TransCategory category;
        category.name = document.key(object);
        category.object = &object;
        if (object.kind != JsonNode::Kind::Object) {
            throw shape_error(
                document, file_name, object,
                fmt::format("the file category '{}' is not an object", category.name));
        }
        // Only "data" is required. A row's index in it also selects the row's entry in the other
        // lists, and nothing here demands that they are equally long.
        category.data = trans_member(document, object, "data");
        if (!category.data || category.data->kind != JsonNode::Kind::Array) {
            throw shape_error(
                document, file_name, object,
                fmt::format("the file category '{}' has no \"data\" list of rows", category.name));
        }
        category.rows = trans_elements(document, category.data);
        // The node is kept beside its entries because an empty entry list alone cannot tell a
        // missing "tags" member from an empty list or a value that is no list.
        category.tags = trans_member(document, object, "tags");
        category.tag_entries = trans_elements(document, category.tags);
        category.contexts = trans_elements(document, trans_member(document, object, "context"));
        category.parameters =
            trans_elements(document, trans_member(document, object, "parameters"));
        categories.push_back(std::move(category));
    });
    return categories;
}

} // namespace lirane
