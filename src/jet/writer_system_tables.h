#pragma once

// The system tables of a new file, as Jet itself lays them out in an empty database:
// MSysObjects (the catalog), MSysACEs (permissions), MSysQueries and MSysRelationships.

#include <cstdint>
#include <string>
#include <vector>

#include "jet/writer_tdef.h"

namespace lintora::jet::writer {

// Column descriptors, in the name-sorted order Jet stores them.
std::vector<TdefColumn> CatalogColumns();
std::vector<TdefColumn> AceColumns();
std::vector<TdefColumn> QueryColumns();
std::vector<TdefColumn> RelationshipColumns();

// One catalog (MSysObjects) row.
struct CatalogEntry {
    uint32_t id = 0;
    uint32_t parent_id = 0;
    std::u16string name;
    int16_t type = 0;
    uint32_t flags = 0;
    std::string owner;  // binary
};

// The catalog rows of a file whose system tables sit at pages 2-5 and whose one user table
// has its definition at user_tdef_page.
std::vector<CatalogEntry> CatalogEntries(uint32_t user_tdef_page, const std::u16string& user_table);

// Both dates of the row are set to date (an OLE date).
std::string EncodeCatalogRow(const CatalogEntry& entry, double date);

// One permission (MSysACEs) row.
struct AceEntry {
    int32_t object_id = 0;
    uint32_t access_mask = 0;
    bool inheritable = false;
    std::string sid;  // binary
};

// The permissions of the empty database, plus full access on the user table for every account
// the Tables container names.
std::vector<AceEntry> AceEntries(uint32_t user_tdef_page);
std::string EncodeAceRow(const AceEntry& entry);

}  // namespace lintora::jet::writer
