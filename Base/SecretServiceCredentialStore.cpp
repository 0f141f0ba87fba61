/*
 * Stores, reads and deletes keys through libsecret's blocking calls, with one item for each pair
 * of platform and field. The calls share one schema and the same three attributes, which must
 * agree between set, get and remove for a key to be found again. Failures arrive as a GError,
 * which throw_if_failed turns into a CredentialStoreError; available() reports them as false
 * instead.
 */
#include "Base/SecretServiceCredentialStore.h"

#include <fmt/format.h>
#include <libsecret/secret.h>

namespace lirane {

namespace {

const SecretSchema* schema() {
    // With SECRET_SCHEMA_NONE the schema name takes part in lookups, so changing it, or
    // APPLICATION below, would hide the keys already stored. The null entry ends the attribute
    // list.
    static const SecretSchema lirane_schema = {"org.lirane.Credential",
                                               SECRET_SCHEMA_NONE,
                                               {
                                                   {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                   {"platform", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                   {"field", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                   {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                               },
                                               0,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr};
    return &lirane_schema;
}

constexpr const char* APPLICATION = "Lirane";

// Turns a GError into an exception (and frees it).
void throw_if_failed(GError* error, std::string_view action) {
    if (!error) {
        return;
    }
    // The text is copied first, because freeing the error frees its message too.
    const std::string message = fmt::format("the Secret Service could not {}: {}", action,
                                            error->message ? error->message : "unknown error");
    g_error_free(error);
    throw CredentialStoreError(message);
}

} // namespace

// Makes a real lookup and judges by the error alone: a null result without an error means that the
// service answered and has no such item.
bool SecretServiceCredentialStore::available() {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "application",
                                               APPLICATION, "platform", "", "field", "", nullptr);
    if (found) {
        secret_password_free(found);
    }
    if (error) {
        g_error_free(error);
        return false;
    }
    return true;
}

std::optional<std::string> SecretServiceCredentialStore::get(const std::string& platform,
                                                             const std::string& field) {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(schema(), nullptr, &error, "application", APPLICATION,
                                    "platform", platform.c_str(), "field", field.c_str(), nullptr);
    // Must come before the null check, since a null result stands for both a failure and a missing
    // key.
    throw_if_failed(error, "read a key");
    if (!found) {
        return std::nullopt;
    }
    std::string secret(found);
    secret_password_free(found);
    return secret;
}

void SecretServiceCredentialStore::set(const std::string& platform, const std::string& field,
                                       const std::string& secret) {
    GError* error = nullptr;
    // The label is what keyring managers show; lookups go by the attributes. Storing again with
    // the same attributes replaces the secret.
    const auto label = fmt::format("Lirane {} {}", platform, field);
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                               nullptr, &error, "application", APPLICATION, "platform",
                               platform.c_str(), "field", field.c_str(), nullptr);
    throw_if_failed(error, "store a key");
}

void SecretServiceCredentialStore::remove(const std::string& platform, const std::string& field) {
    GError* error = nullptr;
    // Removing a key that does not exist sets no error, so it passes silently.
    secret_password_clear_sync(schema(), nullptr, &error, "application", APPLICATION, "platform",
                               platform.c_str(), "field", field.c_str(), nullptr);
    throw_if_failed(error, "remove a key");
}

} // namespace lirane
