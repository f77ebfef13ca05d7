#pragma once

// Jet 4.0 database files (.mdb of Access 2000-2003; word banks use the extension .wrd).
//
// A file is an array of 4096-byte pages; page n starts at byte n * 4096.  Byte 0 of a page
// tells its kind:
//   0x00 header (page 0 only): signature, format version, a 128-byte region masked with RC4.
//   0x01 data page: row slots growing from the front, rows packed from the end.  The same
//        layout holds long values (owner "LVAL"), usage-map rows (owner 0) and the global
//        free-page map (page 1).
//   0x02 table definition (TDEF), possibly continued on further TDEF pages.
//   0x03 / 0x04 index node / leaf.
//   0x05 usage bitmap page, referenced from a type-1 usage map.
// The catalog (MSysObjects) is an ordinary table whose definition always sits at page 2.
// A row pointer is 32 bits: page number in the upper 24, slot number in the low 8.
//
// All integers are little-endian.  Offsets below are bytes from the start of the page, the
// definition buffer or the row, as each section says.

#include <cstddef>
#include <cstdint>

namespace lintora::jet {

// ---------------------------------------------------------------------------------------------
// Pages

inline constexpr size_t kPageSize = 4096;

inline constexpr uint8_t kPageHeader = 0x00;
inline constexpr uint8_t kPageData = 0x01;
inline constexpr uint8_t kPageTdef = 0x02;
inline constexpr uint8_t kPageIndexNode = 0x03;
inline constexpr uint8_t kPageIndexLeaf = 0x04;
inline constexpr uint8_t kPageUsageBitmap = 0x05;

inline constexpr uint32_t kCatalogTdefPage = 2;  // MSysObjects
inline constexpr uint32_t kFreePageMapPage = 1;

// ---------------------------------------------------------------------------------------------
// Header page (page 0)

inline constexpr size_t kHeaderMarkerOffset = 1;  // 0x01 in Jet-written files; ignored on read
inline constexpr size_t kHeaderSignatureOffset = 0x04;
inline constexpr char kHeaderSignature[] = "Standard Jet DB";  // followed by one 0x00
inline constexpr size_t kHeaderSignatureSize = 16;             // including the 0x00
inline constexpr size_t kHeaderVersionOffset = 0x14;
inline constexpr uint32_t kVersionJet3 = 0;
inline constexpr uint32_t kVersionJet4 = 1;  // 2 and above: .accdb

// The masked region: RC4 with kHeaderRc4Key, keystream starting fresh at its first byte.
inline constexpr size_t kHeaderMaskedOffset = 0x18;
inline constexpr size_t kHeaderMaskedSize = 128;
inline constexpr uint8_t kHeaderRc4Key[4] = {0xC7, 0xDA, 0x39, 0x6B};

// Offsets inside the masked region, given as file offsets.
inline constexpr size_t kHeaderCodePageOffset = 0x3C;      // uint16
inline constexpr size_t kHeaderDatabaseKeyOffset = 0x3E;   // uint32; non-zero = encoded pages
inline constexpr size_t kHeaderPasswordOffset = 0x42;      // 40 bytes
inline constexpr size_t kHeaderSortOrderOffset = 0x6E;     // uint16 LCID + uint16 version
inline constexpr size_t kHeaderCreationDateOffset = 0x72;  // double (OLE date)

// ---------------------------------------------------------------------------------------------
// Data pages

inline constexpr size_t kDataFreeSpaceOffset = 2;  // uint16
inline constexpr size_t kDataOwnerOffset = 4;      // uint32: TDEF page, "LVAL" or 0
inline constexpr size_t kDataRowCountOffset = 12;  // uint16: number of slots
inline constexpr size_t kDataSlotsOffset = 14;     // uint16 per slot
inline constexpr size_t kDataSlotSize = 2;
inline constexpr uint32_t kLvalOwner = 0x4C41564C;  // "LVAL" read as uint32 LE
inline constexpr size_t kMaxSlotsPerPage = 255;

// Slot word: row start in the low bits, flags above.
inline constexpr uint16_t kSlotOffsetMask = 0x1FFF;
inline constexpr uint16_t kSlotOverflow = 0x4000;  // row holds a pointer to its moved copy
inline constexpr uint16_t kSlotDeleted = 0x8000;   // deleted, or the moved copy itself

// ---------------------------------------------------------------------------------------------
// Table definition (offsets into the definition assembled from all its pages)

inline constexpr size_t kTdefNextPageOffset = 4;    // uint32 on every TDEF page, 0 = last
inline constexpr size_t kTdefContinuationSkip = 8;  // later pages contribute from offset 8 on
inline constexpr size_t kTdefLengthOffset = 8;      // uint32
inline constexpr size_t kTdefRowCountOffset = 16;   // uint32
inline constexpr size_t kTdefAutonumberOffset = 20;
inline constexpr size_t kTdefTableTypeOffset = 40;       // 0x4E user, 0x53 system
inline constexpr size_t kTdefMaxColumnsOffset = 41;      // uint16
inline constexpr size_t kTdefVarColumnsOffset = 43;      // uint16
inline constexpr size_t kTdefColumnCountOffset = 45;     // uint16
inline constexpr size_t kTdefLogicalIndexesOffset = 47;  // uint32
inline constexpr size_t kTdefRealIndexesOffset = 51;     // uint32
inline constexpr size_t kTdefOwnedPagesMapOffset = 55;   // row pointer
inline constexpr size_t kTdefFreeSpaceMapOffset = 59;    // row pointer
inline constexpr size_t kTdefHeaderSize = 63;
inline constexpr uint8_t kTableTypeUser = 0x4E;
inline constexpr uint8_t kTableTypeSystem = 0x53;
inline constexpr uint32_t kTdefMagic = 1625;  // at offset 12 and in each column descriptor

inline constexpr size_t kRealIndexEntrySize = 12;  // per real index, before the columns
inline constexpr size_t kColumnDescriptorSize = 25;
inline constexpr size_t kRealIndexBlockSize = 52;
inline constexpr size_t kLogicalIndexBlockSize = 28;

// Column descriptor fields.
inline constexpr size_t kColType = 0;
inline constexpr size_t kColNumber = 5;      // uint16; selects the null-mask bit
inline constexpr size_t kColVarIndex = 7;    // uint16
inline constexpr size_t kColSortOrder = 11;  // uint16 LCID (Text/Memo)
inline constexpr size_t kColPrecision = 11;  // Numeric
inline constexpr size_t kColScale = 12;      // Numeric
inline constexpr size_t kColFlags = 15;
inline constexpr size_t kColCompression = 16;  // 0x01 = compressed text allowed
inline constexpr size_t kColFixedOffset = 21;  // uint16
inline constexpr size_t kColSize = 23;         // uint16, bytes

inline constexpr uint8_t kColFlagFixed = 0x01;
inline constexpr uint8_t kColFlagNullable = 0x02;
inline constexpr uint8_t kColFlagAutoLong = 0x04;
inline constexpr uint8_t kColFlagSystem = 0x10;
inline constexpr uint8_t kColFlagAutoGuid = 0x40;
inline constexpr uint8_t kColFlagHyperlink = 0x80;

// Real-index block fields.
inline constexpr size_t kRealIndexColumnsOffset = 4;  // 10 x (uint16 column, uint8 order)
inline constexpr size_t kRealIndexColumnSlots = 10;
inline constexpr size_t kRealIndexColumnSlotSize = 3;
inline constexpr uint16_t kRealIndexUnusedColumn = 0xFFFF;
inline constexpr size_t kRealIndexUsageMapOffset = 34;
inline constexpr size_t kRealIndexRootPageOffset = 38;
inline constexpr size_t kRealIndexFlagsOffset = 46;

// ---------------------------------------------------------------------------------------------
// Usage maps

inline constexpr uint8_t kUsageMapInline = 0x00;     // first page (uint32) + bitmap
inline constexpr uint8_t kUsageMapReference = 0x01;  // uint32 page numbers of bitmap pages
inline constexpr size_t kUsageMapInlineBitmapOffset = 5;
inline constexpr size_t kUsageBitmapPageDataOffset = 4;
inline constexpr uint32_t kUsageBitmapPagesCovered = (kPageSize - 4) * 8;  // 32736

// ---------------------------------------------------------------------------------------------
// Column types (descriptor byte 0)

inline constexpr uint8_t kTypeBoolean = 0x01;
inline constexpr uint8_t kTypeByte = 0x02;
inline constexpr uint8_t kTypeInteger = 0x03;
inline constexpr uint8_t kTypeLong = 0x04;
inline constexpr uint8_t kTypeCurrency = 0x05;
inline constexpr uint8_t kTypeSingle = 0x06;
inline constexpr uint8_t kTypeDouble = 0x07;
inline constexpr uint8_t kTypeDateTime = 0x08;
inline constexpr uint8_t kTypeBinary = 0x09;
inline constexpr uint8_t kTypeText = 0x0A;
inline constexpr uint8_t kTypeOle = 0x0B;
inline constexpr uint8_t kTypeMemo = 0x0C;
inline constexpr uint8_t kTypeGuid = 0x0F;
inline constexpr uint8_t kTypeNumeric = 0x10;

inline constexpr size_t kNumericSize = 17;  // sign byte + four uint32, most significant first
inline constexpr uint8_t kNumericNegative = 0x80;

// ---------------------------------------------------------------------------------------------
// Text values

// Compressed text starts with these two bytes; then 0x00 toggles one-byte / two-byte mode.
inline constexpr uint8_t kCompressedTextMark[2] = {0xFF, 0xFE};

// ---------------------------------------------------------------------------------------------
// Long values (Memo, OLE): a 12-byte header in the row

inline constexpr size_t kLongValueHeaderSize = 12;
inline constexpr uint32_t kLongValueLengthMask = 0x3FFFFFFF;
inline constexpr uint8_t kLongValueInline = 0x80;  // kind, in byte 3 of the header
inline constexpr uint8_t kLongValueSingle = 0x40;  // one LVAL row
inline constexpr uint8_t kLongValueChain = 0x00;   // LVAL rows, each starting with a next pointer

// ---------------------------------------------------------------------------------------------
// Catalog (MSysObjects)

inline constexpr int16_t kObjectTypeTable = 1;  // Type & 0x7F
inline constexpr uint32_t kObjectIdPageMask = 0x00FFFFFF;
inline constexpr uint32_t kSystemTableFlags = 0x80000002;

// ---------------------------------------------------------------------------------------------
// Dates: days since 1899-12-30, the fraction being the time of day.

inline constexpr int kOleDateEpochYear = 1899;

// ---------------------------------------------------------------------------------------------
// Writer: values a new file copies from the layout Jet itself writes

inline constexpr size_t kTdefAutonumberFlagOffset = 24;  // 1, "so that autonumber works"
inline constexpr uint32_t kRealIndexBlockMagic = 1923;   // first field of a real-index block
inline constexpr uint8_t kIndexOrderAscending = 0x01;
inline constexpr uint8_t kIndexNoCascade = 0x04;  // logical index, cascade fields
inline constexpr uint8_t kIndexTypePrimaryKey = 1;
inline constexpr uint8_t kIndexFlagUnique = 0x01;
inline constexpr uint8_t kIndexFlagIgnoreNulls = 0x02;
inline constexpr uint8_t kIndexFlagRequired = 0x08;
inline constexpr uint8_t kIndexFlagAccess2000 = 0x80;

// Index leaf pages: entries from kLeafFirstEntryOffset; a bitmap from kLeafEntryBitmapOffset
// marks where each entry after the first starts.  Long keys are 0x7F, then the value big-endian
// with its sign bit flipped; each entry ends with a 3-byte big-endian page and a 1-byte slot.
inline constexpr size_t kLeafParentTdefOffset = 4;
inline constexpr size_t kLeafEntryBitmapOffset = 27;
inline constexpr size_t kLeafFirstEntryOffset = 0x1E0;
inline constexpr uint8_t kIndexKeyAscendingPresent = 0x7F;

// Header page constants stored around the masked region.
inline constexpr uint8_t kHeaderMaskedConstants[24] = {
    0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
inline constexpr size_t kHeaderPasswordSize = 40;
inline constexpr size_t kHeaderTrailerOffset = 0x98;
inline constexpr uint8_t kHeaderTrailer[8] = {0x54, 0x06, 0x00, 0x00, 0x34, 0x2E, 0x30, 0x00};
inline constexpr size_t kHeaderPairsOffset = 0xE00;  // 0x0E00-0x0FFF: "01 00" pairs
inline constexpr uint16_t kSortOrderGeneral = 1033;
inline constexpr uint16_t kCodePageChinese = 936;

// Usage-map rows are 69 bytes: a type-0 row covers 512 pages, a type-1 row names up to 17
// bitmap pages.
inline constexpr size_t kUsageMapRowSize = 69;
inline constexpr uint32_t kInlineMapPagesCovered = (kUsageMapRowSize - 5) * 8;
inline constexpr size_t kReferenceMapSlots = (kUsageMapRowSize - 1) / 4;

// Catalog rows of a new file.
inline constexpr uint32_t kCatalogTablesId = 0x0F000001;  // parent of every table
inline constexpr uint32_t kCatalogDatabasesId = 0x0F000002;
inline constexpr uint32_t kCatalogRelationshipsId = 0x0F000003;
inline constexpr uint32_t kCatalogRootId = 0x0F000000;
inline constexpr uint32_t kCatalogDatabaseObjectId = 0x10000000;  // MSysDb
inline constexpr int16_t kObjectTypeContainer = 3;
inline constexpr int16_t kObjectTypeDatabase = 2;
inline constexpr uint32_t kSystemObjectFlag = 0x80000000;

}  // namespace lintora::jet
