/*
 * Turns an object, meaning a class name, a library name and a flat list of members, into an NRBF
 * byte stream and back. WriteNrbf lays the records out through Out in a fixed order: header,
 * library, class description, inline values, then the arrays that the class refers to by id.
 * ReadNrbf walks the same order through In, but checks names and types against the class the
 * caller expects and puts the members into that class's order. Input that fails a check ends in an
 * Error with a byte offset, so the caller gets a whole object or none.
 */
#include "platform/nrbf.h"

#include <bit>
#include <limits>
#include <map>
#include <set>
#include <type_traits>

#include "platform/error.h"

namespace engine {
namespace {

// Record types (RecordTypeEnumeration).
constexpr std::uint8_t kStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kArraySinglePrimitive = 15;

// Member kinds (BinaryTypeEnumeration).
constexpr std::uint8_t kBinaryPrimitive = 0;
constexpr std::uint8_t kBinaryPrimitiveArray = 7;

// Primitive types (PrimitiveTypeEnumeration).
constexpr std::uint8_t kPrimBoolean = 1;
constexpr std::uint8_t kPrimInt32 = 8;
constexpr std::uint8_t kPrimSingle = 11;

// The ids WriteNrbf hands out. Arrays count up from 3, so they cannot collide with the root or the
// library. ReadNrbf does not insist on these numbers, only on ids that agree with each other.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;

// Splits the types in two: an array is stored as a reference plus a record of its own, while the
// other types sit inline among the class's values.
bool IsArray(NrbfType t) {
    return t == NrbfType::BooleanArray || t == NrbfType::Int32Array || t == NrbfType::SingleArray;
}

// An array maps to the code of its element type, so Int32 and Int32Array both give 8, and the kind
// byte tells them apart. The 0 after the switch covers values outside the enumerators.
std::uint8_t PrimitiveOf(NrbfType t) {
    switch (t) {
        case NrbfType::Boolean:
        case NrbfType::BooleanArray:
            return kPrimBoolean;
        case NrbfType::Int32:
        case NrbfType::Int32Array:
            return kPrimInt32;
        case NrbfType::Single:
        case NrbfType::SingleArray:
            return kPrimSingle;
    }
    return 0;
}

// Bytes per element in the stream, used to bound array lengths. Everything but Boolean counts as
// 4, so the result holds only for the three codes above.
std::size_t PrimitiveSize(std::uint8_t prim) {
    return prim == kPrimBoolean ? 1 : 4;
}

// A code without a name keeps its number, so an error still says what was found in the stream.
std::string PrimitiveName(std::uint8_t prim) {
    switch (prim) {
        case kPrimBoolean:
            return "Boolean";
        case kPrimInt32:
            return "Int32";
        case kPrimSingle:
            return "Single";
    }
    return "primitive type " + std::to_string(prim);
}

// --- writing ---

class Out {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    // Writes the low byte first, whatever the host's byte order. 300 goes out as 2C 01 00 00 and
    // -1 as four FF bytes.
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // Passes on the bit pattern, not a converted number, so a fraction is not cut off.
    void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Length-prefixed string: 7 bits of the byte length per byte, low bits first.
    void String(const std::string& s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw Error("NRBF: string too long to write");
        auto n = static_cast<std::uint32_t>(s.size());
        // The high bit says that another length byte follows. A length of 300 gives AC 02: its low
        // seven bits are 2C, marked with 80, and 300 >> 7 is 2. Testing at the end makes an empty
        // string still write one zero byte.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            U8(b);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    // Writes nothing itself: it turns a size into the signed 32-bit count of the format and throws
    // where the cast would change the value.
    std::int32_t Count(std::size_t n, const std::string& what) {
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw Error("NRBF: " + what + " too long to write");
        return static_cast<std::int32_t>(n);
    }
    // Moves the buffer out, so it belongs at the very end of writing.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

template <class T>
void WriteArray(Out& out, const std::vector<T>& values, std::uint8_t prim,
                const std::string& name) {
    out.I32(out.Count(values.size(), "array '" + name + "'"));
    out.U8(prim);
    // Naming T matters for vector<bool>, whose elements come as proxy objects; here each becomes a
    // plain bool.
    for (T v : values) {
        if constexpr (std::is_same_v<T, bool>)
            out.Bool(v);
        else if constexpr (std::is_same_v<T, float>)
            out.F32(v);
        else
            out.I32(v);
    }
}

// --- reading ---

class In {
  public:
    explicit In(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Pos() const { return pos_; }
    // pos_ advances only after Need has passed, so it never exceeds the size and this subtraction
    // cannot wrap.
    std::size_t Left() const { return bytes_.size() - pos_; }

    // Takes the offset as an argument because most checks run after the read; callers save the
    // position first, so the message points at the start of the bad item.
    [[noreturn]] void Fail(std::size_t at, const std::string& why) const {
        throw Error("NRBF: " + why + " at offset " + std::to_string(at));
    }
    void Need(std::size_t n, const char* what) const {
        if (Left() < n) Fail(pos_, std::string("stream ends while reading ") + what);
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    float F32(const char* what) { return std::bit_cast<float>(I32(what)); }
    bool Bool(const char* what) {
        std::size_t at = pos_;
        std::uint8_t b = U8(what);
        // Only 0 and 1 are accepted, the two bytes that Out::Bool writes.
        if (b > 1) Fail(at, "boolean byte " + std::to_string(b) + " in " + what);
        return b == 1;
    }
    std::string String(const char* what) {
        std::size_t at = pos_;
        std::uint32_t n = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            // The fifth byte supplies bits 28 and up, so only its low three bits may be set. That
            // keeps the length at or below 2147483647, and since a continuation bit is refused
            // too, the loop ends after five bytes at most.
            if (i == 4 && (b & 0xf8)) Fail(at, std::string("bad string length in ") + what);
            n |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a huge claimed length fails without allocating
        // memory for it.
        Need(n, what);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A record type byte that must be `expected`.
    void Record(std::uint8_t expected, const char* what) {
        std::size_t at = pos_;
        std::uint8_t type = U8(what);
        if (type != expected)
            Fail(at, std::string("expected ") + what + " (record type " + std::to_string(expected) +
                         "), found record type " + std::to_string(type));
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

template <class T>
std::vector<T> ReadArray(In& in, std::size_t count, const char* what) {
    std::vector<T> values;
    // Relies on the caller having compared count with the bytes left; otherwise a false length
    // would reserve memory for data that does not exist.
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, bool>)
            values.push_back(in.Bool(what));
        else if constexpr (std::is_same_v<T, float>)
            values.push_back(in.F32(what));
        else
            values.push_back(in.I32(what));
    }
    return values;
}

}  // namespace

// The cast works only while the NrbfType enumerators stand in the same order, from 0, as the
// alternatives of NrbfValue. Change both together.
NrbfType NrbfTypeOf(const NrbfValue& value) {
    return static_cast<NrbfType>(value.index());
}

const char* NrbfTypeName(NrbfType type) {
    switch (type) {
        case NrbfType::Boolean:
            return "Boolean";
        case NrbfType::Int32:
            return "Int32";
        case NrbfType::Single:
            return "Single";
        case NrbfType::BooleanArray:
            return "Boolean[]";
        case NrbfType::Int32Array:
            return "Int32[]";
        case NrbfType::SingleArray:
            return "Single[]";
    }
    return "?";
}

// Builds the stream in memory and returns it whole. Duplicate names are refused before the first
// byte, matching ReadNrbf, which rejects a repeated member.
std::vector<std::uint8_t> WriteNrbf(const NrbfObject& object) {
    std::set<std::string> names;
    for (const auto& m : object.members)
        if (!names.insert(m.name).second)
            throw Error("NRBF: member '" + m.name + "' named twice in class " + object.class_name);

    Out out;
    out.U8(kStreamHeader);
    out.I32(kRootId);
    out.I32(-1);  // header id: no headers
    out.I32(1);   // format version 1.0
    out.I32(0);

    out.U8(kBinaryLibrary);
    out.I32(kLibraryId);
    out.String(object.library);

    out.U8(kClassWithMembersAndTypes);
    out.I32(kRootId);
    out.String(object.class_name);
    out.I32(out.Count(object.members.size(), "member list"));
    for (const auto& m : object.members)
        out.String(m.name);
    // Names, kinds and primitive types go out as three complete lists, so these loops and the
    // value loop must all walk the members in the same order.
    for (const auto& m : object.members)
        out.U8(IsArray(NrbfTypeOf(m.value)) ? kBinaryPrimitiveArray : kBinaryPrimitive);
    for (const auto& m : object.members)
        out.U8(PrimitiveOf(NrbfTypeOf(m.value)));
    out.I32(kLibraryId);

    // Array ids are given out twice, here for the references and below for the records. Both
    // counters start at 3 and step only on array members, so they agree: for Int32, Single[],
    // Boolean[] the references are 3 and 4, and so are the records.
    std::int32_t next_id = kFirstArrayId;
    for (const auto& m : object.members) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    out.Bool(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    out.F32(v);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    out.I32(v);
                } else {
                    out.U8(kMemberReference);
                    out.I32(next_id++);
                }
            },
            m.value);
    }

    std::int32_t id = kFirstArrayId;
    for (const auto& m : object.members) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<T, bool> && !std::is_same_v<T, float> &&
                              !std::is_same_v<T, std::int32_t>) {
                    // Each array gets its own record, even when it is empty, because the reference
                    // written above must find its id.
                    out.U8(kArraySinglePrimitive);
                    out.I32(id++);
                    WriteArray(out, v, PrimitiveOf(NrbfTypeOf(m.value)), m.name);
                }
            },
            m.value);
    }
    out.U8(kMessageEnd);
    return out.Take();
}

// Reads strictly against expected: the member set and types must match, but file order may differ.
// Members come back in the order of expected.members.
NrbfObject ReadNrbf(std::span<const std::uint8_t> bytes, const NrbfClass& expected) {
    In in(bytes);

    in.Record(kStreamHeader, "stream header");
    std::size_t at = in.Pos();
    std::int32_t root_id = in.I32("root id");
    if (root_id <= 0) in.Fail(at, "root id " + std::to_string(root_id) + " is not positive");
    // Read only to step over it; any value is accepted.
    in.I32("header id");
    at = in.Pos();
    std::int32_t major = in.I32("major version");
    std::int32_t minor = in.I32("minor version");
    if (major != 1 || minor != 0)
        in.Fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                        " (only 1.0 is known)");

    NrbfObject result;
    in.Record(kBinaryLibrary, "library record");
    at = in.Pos();
    std::int32_t library_id = in.I32("library id");
    // Ids share one number space, so the library may not reuse the root's id.
    if (library_id <= 0 || library_id == root_id)
        in.Fail(at, "library id " + std::to_string(library_id) + " is not a free positive id");
    result.library = in.String("library name");

    in.Record(kClassWithMembersAndTypes, "class record");
    at = in.Pos();
    std::int32_t object_id = in.I32("object id");
    if (object_id != root_id)
        in.Fail(at, "object id " + std::to_string(object_id) + " is not the root id " +
                        std::to_string(root_id));
    at = in.Pos();
    result.class_name = in.String("class name");
    if (result.class_name != expected.class_name)
        in.Fail(at, "unknown class '" + result.class_name + "' (expected '" + expected.class_name +
                        "')");

    at = in.Pos();
    std::int32_t count = in.I32("member count");
    // Tested before the count sizes a vector. The equal count also matters later: with unknown and
    // repeated names refused, each expected member is then found exactly once.
    if (count < 0 || static_cast<std::size_t>(count) != expected.members.size())
        in.Fail(at, "class " + result.class_name + " has " + std::to_string(count) +
                        " members, expected " + std::to_string(expected.members.size()));

    // File order -> index into expected.members.
    std::vector<std::size_t> slot(static_cast<std::size_t>(count));
    std::vector<bool> seen(expected.members.size(), false);
    for (auto& s : slot) {
        at = in.Pos();
        std::string name = in.String("member name");
        std::size_t i = 0;
        while (i < expected.members.size() && expected.members[i].name != name)
            ++i;
        if (i == expected.members.size())
            in.Fail(at, "unknown member '" + name + "' in class " + result.class_name);
        if (seen[i]) in.Fail(at, "member '" + name + "' named twice");
        seen[i] = true;
        // For expected members A, B and a file that lists B, A, slot becomes {1, 0}. The kinds,
        // primitive types and values that follow are in file order, so they are read by walking
        // slot.
        s = i;
    }
    for (std::size_t s : slot) {
        at = in.Pos();
        std::uint8_t kind = in.U8("member kind");
        const auto& spec = expected.members[s];
        std::uint8_t want = IsArray(spec.type) ? kBinaryPrimitiveArray : kBinaryPrimitive;
        if (kind != want)
            in.Fail(at, "member '" + spec.name + "' has binary type " + std::to_string(kind) +
                            ", expected " + std::to_string(want) + " for " +
                            NrbfTypeName(spec.type));
    }
    for (std::size_t s : slot) {
        at = in.Pos();
        std::uint8_t prim = in.U8("member primitive type");
        const auto& spec = expected.members[s];
        if (prim != PrimitiveOf(spec.type))
            in.Fail(at, "member '" + spec.name + "' holds " + PrimitiveName(prim) + ", expected " +
                            NrbfTypeName(spec.type));
    }
    at = in.Pos();
    std::int32_t class_library = in.I32("class library id");
    if (class_library != library_id)
        in.Fail(at, "class names library id " + std::to_string(class_library) +
                        ", but the library record has id " + std::to_string(library_id));

    result.members.resize(expected.members.size());
    // Names are filled in by expected index, and the values below go in by the same index, so file
    // order no longer shows in the result.
    for (std::size_t i = 0; i < expected.members.size(); ++i)
        result.members[i].name = expected.members[i].name;

    // Inline values and the ids that array members reference.
    std::map<std::int32_t, std::vector<std::size_t>> refs;
    for (std::size_t s : slot) {
        const auto& spec = expected.members[s];
        auto& value = result.members[s].value;
        const char* what = spec.name.c_str();
        switch (spec.type) {
            case NrbfType::Boolean:
                value = in.Bool(what);
                break;
            case NrbfType::Int32:
                value = in.I32(what);
                break;
            case NrbfType::Single:
                value = in.F32(what);
                break;
            // The array types land here. Their place in the value list holds only a reference, and
            // the elements come in a later record.
            default: {
                at = in.Pos();
                std::uint8_t type = in.U8(what);
                // A null gets its own message; an array member must always refer to an array,
                // though that array may have length 0.
                if (type == kObjectNull) in.Fail(at, "member '" + spec.name + "' is null");
                if (type != kMemberReference)
                    in.Fail(at, "member '" + spec.name +
                                    "' expects a member reference, found record type " +
                                    std::to_string(type));
                at = in.Pos();
                std::int32_t id = in.I32(what);
                if (id <= 0 || id == root_id || id == library_id)
                    in.Fail(at, "member '" + spec.name + "' references id " + std::to_string(id) +
                                    ", which cannot be an array");
                // Several members may name the same id, so each id keeps a list of member indexes.
                // An entry is created together with its first index, which is why front() is valid
                // below.
                refs[id].push_back(s);
            }
        }
    }

    // The arrays, in any order, each one referenced; then the end record.
    std::set<std::int32_t> done;
    for (;;) {
        at = in.Pos();
        std::uint8_t type = in.U8("record type");
        if (type == kMessageEnd) break;
        if (type != kArraySinglePrimitive)
            in.Fail(at, "unexpected record type " + std::to_string(type));
        at = in.Pos();
        std::int32_t id = in.I32("array id");
        auto it = refs.find(id);
        // Refusing unreferenced ids also guarantees that at least one member supplies the expected
        // element type.
        if (it == refs.end()) in.Fail(at, "array id " + std::to_string(id) + " is not referenced");
        if (!done.insert(id).second) in.Fail(at, "array id " + std::to_string(id) + " given twice");
        const auto& spec = expected.members[it->second.front()];
        at = in.Pos();
        std::int32_t length = in.I32("array length");
        std::uint8_t prim = in.U8("array primitive type");
        // Every member that shares the array must agree on its element type. After this loop prim
        // is one of the three known codes, which PrimitiveSize and the choice of reader below
        // depend on.
        for (std::size_t s : it->second) {
            if (prim != PrimitiveOf(expected.members[s].type))
                in.Fail(at, "array id " + std::to_string(id) + " holds " + PrimitiveName(prim) +
                                ", but member '" + expected.members[s].name + "' is " +
                                NrbfTypeName(expected.members[s].type));
        }
        // Dividing the bytes left avoids the overflow that multiplying the length could cause.
        // With 10 bytes left an Int32 array may have at most 10 / 4 = 2 elements. The sign test
        // comes first because a negative length would turn into a huge size.
        if (length < 0 || static_cast<std::size_t>(length) > in.Left() / PrimitiveSize(prim))
            in.Fail(at, "array length " + std::to_string(length) + " of member '" + spec.name +
                            "' does not fit the " + std::to_string(in.Left()) + " bytes left");
        auto n = static_cast<std::size_t>(length);
        NrbfValue value;
        if (prim == kPrimBoolean)
            value = ReadArray<bool>(in, n, spec.name.c_str());
        else if (prim == kPrimInt32)
            value = ReadArray<std::int32_t>(in, n, spec.name.c_str());
        else
            value = ReadArray<float>(in, n, spec.name.c_str());
        // Each referring member gets its own copy, so a shared array in the stream is not shared
        // in the result.
        for (std::size_t s : it->second)
            result.members[s].value = value;
    }
    // The end record may arrive before all arrays have been seen, so any referenced id still
    // missing is reported here.
    for (const auto& [id, members] : refs) {
        if (!done.count(id))
            in.Fail(in.Pos(), "member '" + expected.members[members.front()].name +
                                  "' references id " + std::to_string(id) +
                                  ", which the stream does not hold");
    }
    // The end record must be the last byte; a stream with something appended is refused.
    if (in.Left() != 0)
        in.Fail(in.Pos(), std::to_string(in.Left()) + " bytes after the end record");
    return result;
}

}  // namespace engine
