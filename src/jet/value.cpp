/*
 * Turns a decoded Value into text, with AppendText choosing the format by the column's type code.
 * Integers and Booleans print in decimal, and Currency and Numeric as scaled decimals. Floating
 * values print with a fixed count of significant digits, dates as calendar text, and other byte
 * values as hex or a braced GUID. Every helper appends to the caller's string, so one buffer can
 * collect many values.
 */
#include "jet/value.h"

#include <charconv>
#include <cstdio>

#include "jet/format/byte_io.h"
#include "jet/format/jet_format.h"

namespace lintora::jet {

namespace {

void AppendGeneral(double v, int precision, std::string* out) {
    char buf[64];
    // As with printf's %g, precision counts significant digits and trailing zeros are dropped.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    out->append(buf, r.ptr);
}

// Magnitude with `scale` decimals and at least one digit before the point.
void AppendScaled(unsigned __int128 magnitude, unsigned scale, bool negative, std::string* out) {
    char digits[48];
    int n = 0;
    // Digits are collected least significant first.
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    // Zero padding gives scale + 1 digits, so 5 with scale 4 prints as "0.0005".
    while (n < static_cast<int>(scale) + 1 && n < static_cast<int>(sizeof digits))
        digits[n++] = '0';
    if (negative) out->push_back('-');
    // Walking down from the top digit, the point goes before digit index scale: 12345 with scale 4
    // gives "1.2345".
    for (int i = n; i > 0; --i) {
        if (i == static_cast<int>(scale) && scale != 0) out->push_back('.');
        out->push_back(digits[i - 1]);
    }
}

void AppendTwo(int v, std::string* out) {
    // Only the last two digits are printed.
    out->push_back(static_cast<char>('0' + (v / 10) % 10));
    out->push_back(static_cast<char>('0' + v % 10));
}

// OLE date to "YYYY-MM-DD HH:MM:SS".  Dates before 1899-12-30 or after about 2700 print as
// "1900-01-00 00:00:00", and times are rounded to the second, like the reference exporter.
void AppendDate(double td, std::string* out) {
    static constexpr int kNoLeap[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    static constexpr int kLeap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
    long year = 1900, month = 0, mday = 0, hour = 0, minute = 0, second = 0;
    if (td >= 0.0 && td <= 1e6) {
        long day = static_cast<long>(td);
        // Rounded to the nearest second: a fraction of 0.5 gives 43200 seconds, that is 12:00:00.
        const long time = static_cast<long>((td - day) * 86400.0 + 0.5);
        hour = time / 3600;
        minute = (time / 60) % 60;
        second = time % 60;
        day += 693593;  // days from 0001-01-01 to 1899-12-31
        // The days are split into 400-, 100- and 4-year cycles and then single years. Capping the
        // 100- and 1-year counts at 3 keeps the last day of a cycle, its leap day, in the cycle it
        // belongs to. What remains in day is the 0-based day of the year.
        long yr = 1;
        long q = day / 146097;
        yr += 400 * q;
        day -= q * 146097;
        q = day / 36524;
        if (q > 3) q = 3;
        yr += 100 * q;
        day -= q * 36524;
        q = day / 1461;
        yr += 4 * q;
        day -= q * 1461;
        q = day / 365;
        if (q > 3) q = 3;
        yr += q;
        day -= q * 365;
        const bool leap = yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0);
        const int* cal = leap ? kLeap : kNoLeap;
        // The tables hold the days before each month; the first month whose end lies past day is
        // the one. For td 1.0 this leaves yr 1899 and day 364, giving month 11 and mday 31, that
        // is 1899-12-31.
        for (month = 0; month < 12; ++month) {
            if (day < cal[month + 1]) break;
        }
        year = yr;
        mday = day - cal[month] + 1;
    }
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%04ld-", year);
    out->append(buf, n);
    AppendTwo(static_cast<int>(month + 1), out);
    out->push_back('-');
    AppendTwo(static_cast<int>(mday), out);
    out->push_back(' ');
    AppendTwo(static_cast<int>(hour), out);
    out->push_back(':');
    AppendTwo(static_cast<int>(minute), out);
    out->push_back(':');
    AppendTwo(static_cast<int>(second), out);
}

void AppendHex(const std::string& bytes, std::string* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        // Upper case, high nibble first.
        out->push_back(kDigits[c >> 4]);
        out->push_back(kDigits[c & 0xF]);
    }
}

void AppendGuid(const std::string& b, std::string* out) {
    // Fewer than 16 bytes append nothing.
    if (b.size() < 16) return;
    // Each kOrder entry names the byte printed next, and -1 a dash; bytes 12 to 15 follow in
    // stored order.
    static constexpr int kOrder[16] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out->push_back('{');
    for (int idx : kOrder) {
        if (idx < 0) {
            out->push_back('-');
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(b[idx]);
        out->push_back(kDigits[c >> 4]);
        out->push_back(kDigits[c & 0xF]);
    }
    for (int idx = 12; idx < 16; ++idx) {
        const unsigned char c = static_cast<unsigned char>(b[idx]);
        out->push_back(kDigits[c >> 4]);
        out->push_back(kDigits[c & 0xF]);
    }
    out->push_back('}');
}

void AppendNumeric(const std::string& b, unsigned scale, std::string* out) {
    if (b.size() < kNumericSize) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(b.data());
    unsigned __int128 magnitude = 0;
    // Byte 0 holds the sign flag; the four 32-bit words after it are combined with the first as
    // the most significant.
    for (int word = 0; word < 4; ++word) magnitude = (magnitude << 32) | Get32(p + 1 + 4 * word);
    AppendScaled(magnitude, scale, (p[0] & kNumericNegative) != 0, out);
}

}  // namespace

std::string Value::ToText() const {
    std::string out;
    AppendText(&out);
    return out;
}

void Value::AppendText(std::string* out) const {
    if (kind_ == Kind::kNull) return;
    switch (type_) {
        case kTypeBoolean:
            out->push_back(int_ ? '1' : '0');
            return;
        case kTypeByte:
        case kTypeInteger:
        case kTypeLong: {
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, int_);
            out->append(buf, r.ptr);
            return;
        }
        case kTypeCurrency: {
            const bool negative = int_ < 0;
            // Negating through unsigned arithmetic keeps the most negative int64 from overflowing.
            const uint64_t magnitude =
                negative ? ~static_cast<uint64_t>(int_) + 1 : static_cast<uint64_t>(int_);
            AppendScaled(magnitude, 4, negative, out);
            return;
        }
        case kTypeSingle:
            // The value is rounded to float before printing, so a stored 0.1f prints as "0.1"
            // rather than 0.100000001490116.
            AppendGeneral(static_cast<float>(double_), 8, out);
            return;
        case kTypeDouble:
            AppendGeneral(double_, 16, out);
            return;
        case kTypeDateTime:
            AppendDate(double_, out);
            return;
        case kTypeText:
        case kTypeMemo:
            out->append(str_);
            return;
        case kTypeGuid:
            AppendGuid(str_, out);
            return;
        case kTypeNumeric:
            AppendNumeric(str_, scale_, out);
            return;
        default:
            AppendHex(str_, out);
            return;  // Binary, OLE
    }
}

}  // namespace lintora::jet
