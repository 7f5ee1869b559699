// Binary object serializer: one object of one class, in the MS-NRBF stream format that .NET's
// BinaryFormatter writes and reads. The class may have members of a few primitive types and
// arrays of them; primitives go inline in the class record, each array as its own
// single-primitive array record that its member references by id.
//
// The reader is strict: it takes only the class it is told about (it never creates types named
// by the stream), maps members by name, checks every record type, id and length against the
// bytes it has and throws engine::Error with the offset and the reason on anything else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A member's value. The alternatives are in the order of NrbfType.
using NrbfValue = std::variant<bool, std::int32_t, float, std::vector<bool>,
                               std::vector<std::int32_t>, std::vector<float>>;

enum class NrbfType { Boolean, Int32, Single, BooleanArray, Int32Array, SingleArray };

NrbfType NrbfTypeOf(const NrbfValue& value);
// "Boolean", "Int32[]", ...: for error messages.
const char* NrbfTypeName(NrbfType type);

struct NrbfMember {
    std::string name;
    NrbfValue value;
};

struct NrbfObject {
    // Full name of the code library that holds the class, e.g. "Game, Version=0.0.0.0,
    // Culture=neutral, PublicKeyToken=null".
    std::string library;
    // Full class name (namespace included).
    std::string class_name;
    // In stream order when written; in the order of the NrbfClass when read.
    std::vector<NrbfMember> members;
};

struct NrbfMemberSpec {
    std::string name;
    NrbfType type = NrbfType::Int32;
};

// The one class the reader accepts. The library name is not checked: it is reported in the
// result, so a renamed library still reads its old files.
struct NrbfClass {
    std::string class_name;
    std::vector<NrbfMemberSpec> members;
};

// Header, library, class record with inline primitives and references, the arrays in member
// order, end record. Ids as .NET numbers them: object 1, library 2, arrays 3, 4, ...
std::vector<std::uint8_t> WriteNrbf(const NrbfObject& object);

// Reads exactly one object of class `expected`; every member of it must be in the stream once,
// with its type, and no other member. Throws engine::Error otherwise.
NrbfObject ReadNrbf(std::span<const std::uint8_t> bytes, const NrbfClass& expected);

}  // namespace engine
