#pragma once

#include <cstdint>
#include <string>

namespace lintora::jet {

// One decoded column value: NULL, or a value of the column's type.  Text and Memo hold UTF-8;
// Binary, OLE, GUID and Numeric hold their stored bytes.  A Value is reused across rows by the
// scanner, so assigning into it keeps its string capacity.
class Value {
  public:
    enum class Kind : uint8_t { kNull, kBool, kInt, kFloat, kText, kBytes };

    Value() = default;

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::kNull; }
    uint8_t type() const { return type_; }  // the column's kType* code

    bool as_bool() const { return int_ != 0; }         // Boolean
    int64_t as_int() const { return int_; }            // Byte, Integer, Long; Currency x 10000
    double as_double() const { return double_; }       // Single, Double, DateTime (OLE date)
    const std::string& text() const { return str_; }   // Text, Memo (UTF-8)
    const std::string& bytes() const { return str_; }  // Binary, OLE, GUID, Numeric (raw)
    uint8_t scale() const { return scale_; }           // Numeric

    // The value as mdb-export prints it in CSV (dates "%Y-%m-%d %H:%M:%S", binary as upper-case
    // hex), without CSV quoting.  NULL gives "".
    std::string ToText() const;
    void AppendText(std::string* out) const;

    // Setters for the decoder.
    void SetNull(uint8_t type) { Reset(type, Kind::kNull); }
    void SetBool(uint8_t type, bool v) {
        Reset(type, Kind::kBool);
        int_ = v ? 1 : 0;
    }
    void SetInt(uint8_t type, int64_t v) {
        Reset(type, Kind::kInt);
        int_ = v;
    }
    void SetDouble(uint8_t type, double v) {
        Reset(type, Kind::kFloat);
        double_ = v;
    }
    // Clears and returns the string for the decoder to fill.
    std::string* SetText(uint8_t type) {
        Reset(type, Kind::kText);
        str_.clear();
        return &str_;
    }
    std::string* SetBytes(uint8_t type, uint8_t scale = 0) {
        Reset(type, Kind::kBytes);
        scale_ = scale;
        str_.clear();
        return &str_;
    }

  private:
    void Reset(uint8_t type, Kind kind) {
        type_ = type;
        kind_ = kind;
    }

    Kind kind_ = Kind::kNull;
    uint8_t type_ = 0;
    uint8_t scale_ = 0;
    int64_t int_ = 0;
    double double_ = 0;
    std::string str_;
};

}  // namespace lintora::jet
