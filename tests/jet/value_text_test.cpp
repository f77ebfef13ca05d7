// Values print as mdb-export prints them (the fixtures cover the common types; these are the
// corners they do not reach).

#include <gtest/gtest.h>

#include "jet/format/jet_format.h"
#include "jet/value.h"

namespace lintora::jet {
namespace {

// Each helper builds a Value through the setter for that type's storage: a double for date/time,
// Double and Single, an integer for Currency, Integer and Boolean, and a byte string for Numeric,
// GUID and Binary.
Value Double(uint8_t type, double d) {
    Value v;
    v.SetDouble(type, d);
    return v;
}
Value Int(uint8_t type, int64_t i) {
    Value v;
    v.SetInt(type, i);
    return v;
}
// SetBytes returns a pointer to the value's byte buffer, and the string is moved into it; scale is
// passed only by the Numeric cases, where it places the decimal point.
Value Bytes(uint8_t type, std::string b, uint8_t scale = 0) {
    Value v;
    *v.SetBytes(type, scale) = std::move(b);
    return v;
}

TEST(ValueTextTest, PrintsLikeTheReferenceExporter) {
    // Bytes 1 to 12 and byte 16 stay zero, so only bytes 13 to 15 carry the magnitude: 0x1A +
    // 0xF2·256 + 0x10·65536 = 1110554. With scale 3 that prints as 1110.554, and byte 0 makes it
    // negative.
    std::string numeric(17, '\0');
    numeric[0] = static_cast<char>(0x80);  // -1110.554 at scale 3
    numeric[13] = 0x1A;  // 1110554 = 0x0010F21A in the last, least significant word
    numeric[14] = static_cast<char>(0xF2);
    numeric[15] = 0x10;
    struct Case {
        Value value;
        std::string text;
    } cases[] = {
        {Double(kTypeDateTime, 0.0), "1899-12-30 00:00:00"},
        {Double(kTypeDateTime, 36526.5), "2000-01-01 12:00:00"},
        {Double(kTypeDateTime, 2.0 + 86399.6 / 86400), "1900-01-01 24:00:00"},  // rounds up
        {Double(kTypeDateTime, -1.5), "1900-01-00 00:00:00"},                   // before 1899-12-30
        {Double(kTypeDouble, 444.555), "444.555"},
        {Double(kTypeDouble, 0.1 + 0.2), "0.3"},
        {Double(kTypeDouble, 1e20), "1e+20"},
        {Double(kTypeSingle, 0.1f), "0.1"},
        {Int(kTypeCurrency, 35000), "3.5000"},
        {Int(kTypeCurrency, -5), "-0.0005"},
        {Int(kTypeCurrency, 0), "0.0000"},
        {Int(kTypeInteger, -32768), "-32768"},
        {Int(kTypeBoolean, 1), "1"},
        {Bytes(kTypeNumeric, numeric, 3), "-1110.554"},
        {Bytes(kTypeNumeric, std::string(17, '\0'), 2), "0.00"},
        {Bytes(kTypeGuid, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"),
         "{04030201-0605-0807-090A-0B0C0D0E0F10}"},
        {Bytes(kTypeBinary, std::string("\x00\xAB", 2)), "00AB"},
        {Value(), ""},
    };
    // Date/time counts days from 1899-12-30, so 36526.5 is noon. 86399.6 seconds rounds to hour 24
    // of the same day instead of the next day. Currency is an integer in ten-thousandths: 35000
    // prints 3.5000 and -5 prints -0.0005. An all-zero Numeric still prints its two scale digits,
    // "0.00". In a GUID the first three groups are byte-reversed and the last two keep stored
    // order.
    for (const auto& c : cases) EXPECT_EQ(c.value.ToText(), c.text);
}

}  // namespace
}  // namespace lintora::jet
