/*
 * Turns one column's bytes within a row into a typed Value. A boolean has no bytes: its value is
 * field.present. For every other type an absent field reads as NULL. Fixed-size types are checked
 * against their minimum size before any byte is read. Text is decoded in place, memo and OLE
 * values go through the long-value readers, and other types are kept as raw bytes. Failures become
 * Corruption errors that name the column.
 */
#include "jet/read/value_decoder.h"

#include <span>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"
#include "jet/read/long_value.h"
#include "jet/read/page_file.h"
#include "jet/format/text_codec.h"

namespace lintora::jet {

namespace {

// Minimum byte count of the fixed-size types; 0 means variable length, so no size check is made.
size_t FixedSizeOf(uint8_t type) {
    switch (type) {
        case kTypeByte:
            return 1;
        case kTypeInteger:
            return 2;
        case kTypeLong:
        case kTypeSingle:
            return 4;
        case kTypeCurrency:
        case kTypeDouble:
        case kTypeDateTime:
            return 8;
        case kTypeGuid:
            return 16;
        case kTypeNumeric:
            return kNumericSize;
        default:
            return 0;
    }
}

}  // namespace

Status DecodeField(const PageFile& file, const Column& column, const uint8_t* row,
                   const FieldExtent& field, Value* value) {
    const uint8_t type = column.type;
    // Tested before presence because a boolean is never NULL: a cleared bit reads as false.
    if (type == kTypeBoolean) {
        value->SetBool(type, field.present);
        return Status::Ok();
    }
    if (!field.present) {
        value->SetNull(type);
        return Status::Ok();
    }
    const uint8_t* p = row + field.offset;
    const size_t need = FixedSizeOf(type);
    // Longer fields pass and only the first bytes are read: a Long field of 3 bytes fails with
    // "holds 3 bytes, its type needs 4".
    if (need != 0 && field.size < need) {
        return Status::Corruption("column \"" + column.name + "\" holds " +
                                  std::to_string(field.size) + " bytes, its type needs " +
                                  std::to_string(need));
    }
    switch (type) {
        case kTypeByte:
            value->SetInt(type, p[0]);
            break;
        case kTypeInteger:
            // Casting to the signed width before widening keeps negative values, so 0xFFFF reads
            // as -1.
            value->SetInt(type, static_cast<int16_t>(Get16(p)));
            break;
        case kTypeLong:
            value->SetInt(type, static_cast<int32_t>(Get32(p)));
            break;
        case kTypeCurrency:
            value->SetInt(type, static_cast<int64_t>(Get64(p)));
            break;
        case kTypeSingle:
            value->SetDouble(type, GetFloat(p));
            break;
        case kTypeDouble:
        case kTypeDateTime:
            value->SetDouble(type, GetDouble(p));
            break;
        case kTypeGuid:
        case kTypeNumeric:
            // Exactly `need` bytes are copied, however long the field is; column.scale is stored
            // with the bytes.
            value->SetBytes(type, column.scale)->assign(reinterpret_cast<const char*>(p), need);
            break;
        case kTypeText: {
            Status s = DecodeText(std::span<const uint8_t>(p, field.size), value->SetText(type));
            if (!s.ok())
                return Status::Corruption("column \"" + column.name + "\": " + s.message());
            break;
        }
        case kTypeMemo: {
            std::string chained;  // only filled (and allocated) for values spread over pages
            std::span<const uint8_t> data;
            Status s =
                ViewLongValue(file, std::span<const uint8_t>(p, field.size), &chained, &data);
            if (s.ok()) s = DecodeText(data, value->SetText(type));
            if (!s.ok())
                return Status::Corruption("column \"" + column.name + "\": " + s.message());
            break;
        }
        case kTypeOle: {
            Status s =
                ReadLongValue(file, std::span<const uint8_t>(p, field.size), value->SetBytes(type));
            if (!s.ok())
                return Status::Corruption("column \"" + column.name + "\": " + s.message());
            break;
        }
        default:  // Binary and types this engine does not interpret
            // All field.size bytes are copied unchanged.
            value->SetBytes(type)->assign(reinterpret_cast<const char*>(p), field.size);
            break;
    }
    return Status::Ok();
}

}  // namespace lintora::jet
