/*
 * Describes the four system tables the writer puts in a new file and builds their catalog and
 * permission rows. The four column functions return descriptor lists with set numbers, offsets and
 * variable indexes. CatalogEntries and AceEntries list the rows, and EncodeCatalogRow and
 * EncodeAceRow place each entry's fields by column name into a row laid out by RowLayoutFor, then
 * encode it with EncodeRow. The user table is identified by its definition page number, which
 * serves as its catalog Id and as the object of its permission rows.
 */
#include "jet/writer_system_tables.h"

#include <optional>

#include "jet/format/jet_format.h"
#include "jet/writer_bytes.h"
#include "jet/writer_text.h"

namespace lintora::jet::writer {

namespace {

constexpr uint8_t kSysFixed = kColFlagSystem | kColFlagNullable | kColFlagFixed;  // 0x13
constexpr uint8_t kSysVariable = kColFlagSystem | kColFlagNullable;               // 0x12
constexpr uint8_t kSysOwner = 0x32;  // what Jet gives the binary owner/SID columns
// 510 bytes, twice 255, used as the size of the name-sized Text and Binary columns.
constexpr uint16_t kNameBytes = 510;

// Arguments follow TdefColumn's field order: name, type, number, var_index, fixed offset, size,
// flags, compression 0 and sort order.
TdefColumn Fixed(std::u16string name, uint8_t type, uint16_t number, uint16_t var_index,
                 uint16_t offset, uint16_t size) {
    return TdefColumn{std::move(name), type, number,           var_index, offset, size,
                      kSysFixed,       0,    kSortOrderGeneral};
}

// Variable columns keep fixed offset 0; only the Owner and SID columns override the flags.
TdefColumn Variable(std::u16string name, uint8_t type, uint16_t number, uint16_t var_index,
                    uint16_t size, uint8_t flags = kSysVariable) {
    return TdefColumn{std::move(name), type, number,           var_index, 0, size,
                      flags,           0,    kSortOrderGeneral};
}

// The owner SIDs Jet recorded in its empty database.
const std::string kAdminSid("\x65\x89", 2);
const std::string kEngineSid("\x64\x8B", 2);

// Fixed-width cells are written in the byte order of the writer's Put functions.
std::string Bytes32(uint32_t v) {
    std::string s(4, '\0');
    PutU32(s.data(), v);
    return s;
}

std::string Bytes16(uint16_t v) {
    std::string s(2, '\0');
    PutU16(s.data(), v);
    return s;
}

std::string BytesDouble(double v) {
    std::string s(8, '\0');
    PutDouble(s.data(), v);
    return s;
}

// Places a value under the named column of a row laid out like `columns`.
void Set(const std::vector<TdefColumn>& columns, std::vector<std::optional<std::string>>* row,
         std::u16string_view name, std::string value) {
    (*row)[FindTdefColumn(columns, name)] = std::move(value);
}

}  // namespace

// Listing order follows the names and is independent of column numbers: Id is number 0 at fixed
// offset 0. Fixed offsets run Id 0, ParentId 4, Type 8, DateCreate 10, DateUpdate 18 and Flags 26,
// giving a 30-byte fixed area; variable indexes run 0..10 and numbers 0..16.
std::vector<TdefColumn> CatalogColumns() {
    return {
        Variable(u"Connect", kTypeMemo, 9, 3, 0),
        Variable(u"Database", kTypeMemo, 8, 2, 0),
        Fixed(u"DateCreate", kTypeDateTime, 4, 1, 10, 8),
        Fixed(u"DateUpdate", kTypeDateTime, 5, 1, 18, 8),
        Fixed(u"Flags", kTypeLong, 7, 2, 26, 4),
        Variable(u"ForeignName", kTypeText, 10, 4, kNameBytes),
        Fixed(u"Id", kTypeLong, 0, 0, 0, 4),
        Variable(u"Lv", kTypeOle, 13, 7, 0),
        Variable(u"LvExtra", kTypeOle, 16, 10, 0),
        Variable(u"LvModule", kTypeOle, 15, 9, 0),
        Variable(u"LvProp", kTypeOle, 14, 8, 0),
        Variable(u"Name", kTypeText, 2, 0, kNameBytes),
        Variable(u"Owner", kTypeBinary, 6, 1, kNameBytes, kSysOwner),
        Fixed(u"ParentId", kTypeLong, 1, 0, 4, 4),
        Variable(u"RmtInfoLong", kTypeOle, 12, 6, 0),
        Variable(u"RmtInfoShort", kTypeBinary, 11, 5, kNameBytes),
        Fixed(u"Type", kTypeInteger, 3, 1, 8, 2),
    };
}

// FInheritable shares offset 0 with ObjectId, but as a Boolean it lives only in the null mask and
// takes no fixed-area bytes, so the fixed area is 8 bytes.
std::vector<TdefColumn> AceColumns() {
    return {
        Fixed(u"ACM", kTypeLong, 2, 1, 4, 4),
        Fixed(u"FInheritable", kTypeBoolean, 3, 1, 0, 1),
        Fixed(u"ObjectId", kTypeLong, 0, 0, 0, 4),
        Variable(u"SID", kTypeBinary, 1, 0, kNameBytes, kSysOwner),
    };
}

// Attribute is one byte, so Flag starts at 5 and LvExtra at 7, for an 11-byte fixed area.
std::vector<TdefColumn> QueryColumns() {
    return {
        Fixed(u"Attribute", kTypeByte, 1, 0, 4, 1),
        Variable(u"Expression", kTypeMemo, 5, 3, 0),
        Fixed(u"Flag", kTypeInteger, 6, 4, 5, 2),
        Fixed(u"LvExtra", kTypeLong, 7, 4, 7, 4),
        Variable(u"Name1", kTypeText, 3, 1, kNameBytes),
        Variable(u"Name2", kTypeText, 4, 2, kNameBytes),
        Fixed(u"ObjectId", kTypeLong, 0, 0, 0, 4),
        Variable(u"Order", kTypeBinary, 2, 0, kNameBytes),
    };
}

// The relationship name is column 0 and variable index 0; the three Longs fill a 12-byte fixed
// area.
std::vector<TdefColumn> RelationshipColumns() {
    return {
        Fixed(u"ccolumn", kTypeLong, 2, 1, 4, 4),
        Fixed(u"grbit", kTypeLong, 1, 1, 0, 4),
        Fixed(u"icolumn", kTypeLong, 3, 1, 8, 4),
        Variable(u"szColumn", kTypeText, 5, 2, kNameBytes),
        Variable(u"szObject", kTypeText, 4, 1, kNameBytes),
        Variable(u"szReferencedColumn", kTypeText, 7, 4, kNameBytes),
        Variable(u"szReferencedObject", kTypeText, 6, 3, kNameBytes),
        Variable(u"szRelationship", kTypeText, 0, 0, kNameBytes),
    };
}

// The containers hang under kCatalogRootId and MSysDb under Databases; the four system tables take
// ids 2 to 5. The user table's id is its definition page, and it alone gets flags 0 instead of
// kSystemObjectFlag.
std::vector<CatalogEntry> CatalogEntries(uint32_t user_tdef_page,
                                         const std::u16string& user_table) {
    return {
        {kCatalogTablesId, kCatalogRootId, u"Tables", kObjectTypeContainer, kSystemObjectFlag,
         kAdminSid},
        {kCatalogDatabasesId, kCatalogRootId, u"Databases", kObjectTypeContainer, kSystemObjectFlag,
         kAdminSid},
        {kCatalogRelationshipsId, kCatalogRootId, u"Relationships", kObjectTypeContainer,
         kSystemObjectFlag, kAdminSid},
        {kCatalogDatabaseObjectId, kCatalogDatabasesId, u"MSysDb", kObjectTypeDatabase,
         kSystemObjectFlag, kEngineSid},
        {2, kCatalogTablesId, u"MSysObjects", kObjectTypeTable, kSystemObjectFlag, kAdminSid},
        {3, kCatalogTablesId, u"MSysACEs", kObjectTypeTable, kSystemObjectFlag, kAdminSid},
        {4, kCatalogTablesId, u"MSysQueries", kObjectTypeTable, kSystemObjectFlag, kAdminSid},
        {5, kCatalogTablesId, u"MSysRelationships", kObjectTypeTable, kSystemObjectFlag, kAdminSid},
        {user_tdef_page, kCatalogTablesId, user_table, kObjectTypeTable, 0, kAdminSid},
    };
}

std::string EncodeCatalogRow(const CatalogEntry& entry, double date) {
    // The columns and the layout are built once, on the first call. Only 8 of the 17 columns get
    // values; the other 9 stay NULL.
    static const std::vector<TdefColumn> columns = CatalogColumns();
    static const RowLayout layout = RowLayoutFor(columns);
    std::vector<std::optional<std::string>> row(columns.size());
    Set(columns, &row, u"Id", Bytes32(entry.id));
    Set(columns, &row, u"ParentId", Bytes32(entry.parent_id));
    // Stored as plain UTF-16LE, not through EncodeText as user Text cells are.
    Set(columns, &row, u"Name", Utf16LeBytes(entry.name));
    // The cast keeps the bit pattern of a negative type.
    Set(columns, &row, u"Type", Bytes16(static_cast<uint16_t>(entry.type)));
    Set(columns, &row, u"DateCreate", BytesDouble(date));
    Set(columns, &row, u"DateUpdate", BytesDouble(date));
    Set(columns, &row, u"Owner", entry.owner);
    Set(columns, &row, u"Flags", Bytes32(entry.flags));
    return EncodeRow(layout, row);
}

std::vector<AceEntry> AceEntries(uint32_t user_tdef_page) {
    const std::string admin_group("\x65\x8E", 2);
    const std::string admin_user("\x65\x8B", 2);
    // Sixteen fixed rows; the user table's three rows are appended after them.
    std::vector<AceEntry> entries = {
        {2, 0x00060000, false, kEngineSid},
        {3, 0x00060000, false, kEngineSid},
        {4, 0x00060000, false, kEngineSid},
        {5, 0x000E0000, false, kEngineSid},
        {kCatalogTablesId, 0x000F00FE, true, admin_group},
        {kCatalogTablesId, 0x00060001, false, kEngineSid},
        {kCatalogRelationshipsId, 0x000F00FE, true, admin_group},
        {kCatalogRelationshipsId, 0x00060001, false, kEngineSid},
        {kCatalogDatabasesId, 0x00060000, false, kEngineSid},
        {static_cast<int32_t>(kCatalogDatabaseObjectId), 0x0006000E, false, kEngineSid},
        {static_cast<int32_t>(kCatalogDatabaseObjectId), 0x0000000E, false, admin_user},
        {4, 0x00000014, false, admin_user},
        {5, 0x00000014, false, admin_user},
        {2, 0x00000014, false, admin_user},
        {kCatalogTablesId, 0x000FFEFF, true, admin_user},
        {kCatalogRelationshipsId, 0x000FFFFF, true, admin_user},
    };
    // A new table gets full access for each account of its container, not inheritable
    // (what other writers of this format do; Jet itself could not be watched doing it).
    constexpr uint32_t kFullAccess = 0x000FFFFF;
    // The table's object id is its definition page, matching its catalog Id.
    const int32_t table = static_cast<int32_t>(user_tdef_page);
    // One row for each account named by the Tables container's rows above.
    for (const std::string& sid : {admin_group, kEngineSid, admin_user}) {
        entries.push_back({table, kFullAccess, false, sid});
    }
    return entries;
}

std::string EncodeAceRow(const AceEntry& entry) {
    static const std::vector<TdefColumn> columns = AceColumns();
    static const RowLayout layout = RowLayoutFor(columns);
    std::vector<std::optional<std::string>> row(columns.size());
    // The cast keeps the bit pattern of a negative object_id.
    Set(columns, &row, u"ObjectId", Bytes32(static_cast<uint32_t>(entry.object_id)));
    Set(columns, &row, u"ACM", Bytes32(entry.access_mask));
    // FInheritable counts as true whenever it holds any value, so an empty string suffices; false
    // leaves it NULL with its mask bit clear.
    if (entry.inheritable) Set(columns, &row, u"FInheritable", std::string());
    Set(columns, &row, u"SID", entry.sid);
    return EncodeRow(layout, row);
}

}  // namespace lintora::jet::writer
