#pragma once

#include "Base/Json.h"
#include "ModuleFolders/Cache/ExtraMap.h"
#include "ModuleFolders/Formats/Po/PoCatalogue.h"

namespace lirane {

// An entry's parts other than its msgid and msgstr, as the extras of its item (keys
// "msgctxt", "msgid_plural", "comment" for extracted comments, "tcomment" for translator
// comments, "occurrences", "flags", "previous_msgid", "previous_msgctxt",
// "previous_msgid_plural" when there is one, and "linenum", which is kept but never written).
Json po_entry_extra(const PoEntry& entry);
// The same extras packed for an item straight away, without building JSON values: a reader
// makes them for each of its entries.
ExtraMap po_entry_extra_map(const PoEntry& entry);
// The entry those extras describe, with an empty msgid and msgstr. Missing or mistyped
// members give empty parts.
PoEntry po_entry_from_extra(const Json& extra);
// The same, read from an item's extras without building them as one JSON object.
PoEntry po_entry_from_item(const RecordWithExtra& item);

// An obsolete entry as a whole (its extras plus "msgid" and "msgstr", a list of texts): such
// entries are no items but are written back as they were.
Json po_obsolete_entry_json(const PoEntry& entry);
PoEntry po_obsolete_entry_from_json(const Json& json);

} // namespace lirane
