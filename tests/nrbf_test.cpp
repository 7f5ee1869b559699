/*
 * Checks the NRBF reader and writer against a byte stream written by .NET, then the save record
 * built on them, and last the handling of its files on disk. The malformed-input tests start from
 * a valid stream, change a few bytes with a helper that insists on a unique match, and compare the
 * text of the resulting error. Damaged save records are built as plain objects and written by the
 * generic writer, because the record's own serializer refuses them. The file tests each work in a
 * temporary folder and read the shared log capture, which is emptied before they start.
 */
#include "platform/nrbf.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/log.h"
#include "state/vesper_save_record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::NrbfType;

// A small class as .NET's BinaryFormatter (Mono 6.8) writes it:
//   [Serializable] class Probe { int hp = -2; float[] xs = {0.5f, -1f};
//     bool[] flags = {true, false, true}; int[] ids = {7}; float x = 2.5f; bool on = true; }
// compiled into an assembly named Probe.
const Bytes kDotNetProbe = {
    0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x0c, 0x02, 0x00, 0x00, 0x00, 0x3c, 0x50, 0x72, 0x6f, 0x62, 0x65, 0x2c, 0x20, 0x56, 0x65,
    0x72, 0x73, 0x69, 0x6f, 0x6e, 0x3d, 0x30, 0x2e, 0x30, 0x2e, 0x30, 0x2e, 0x30, 0x2c, 0x20, 0x43,
    0x75, 0x6c, 0x74, 0x75, 0x72, 0x65, 0x3d, 0x6e, 0x65, 0x75, 0x74, 0x72, 0x61, 0x6c, 0x2c, 0x20,
    0x50, 0x75, 0x62, 0x6c, 0x69, 0x63, 0x4b, 0x65, 0x79, 0x54, 0x6f, 0x6b, 0x65, 0x6e, 0x3d, 0x6e,
    0x75, 0x6c, 0x6c, 0x05, 0x01, 0x00, 0x00, 0x00, 0x05, 0x50, 0x72, 0x6f, 0x62, 0x65, 0x06, 0x00,
    0x00, 0x00, 0x02, 0x68, 0x70, 0x02, 0x78, 0x73, 0x05, 0x66, 0x6c, 0x61, 0x67, 0x73, 0x03, 0x69,
    0x64, 0x73, 0x01, 0x78, 0x02, 0x6f, 0x6e, 0x00, 0x07, 0x07, 0x07, 0x00, 0x00, 0x08, 0x0b, 0x01,
    0x08, 0x0b, 0x01, 0x02, 0x00, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xff, 0x09, 0x03, 0x00, 0x00, 0x00,
    0x09, 0x04, 0x00, 0x00, 0x00, 0x09, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x40, 0x01, 0x0f,
    0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80,
    0xbf, 0x0f, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x0f, 0x05,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0b};

// What the reader is told to expect: the class name and the type of each member. The order matches
// the order in kDotNetProbe, but the reader has to find members by name.
const engine::NrbfClass kProbeClass{"Probe",
                                    {{"hp", NrbfType::Int32},
                                     {"xs", NrbfType::SingleArray},
                                     {"flags", NrbfType::BooleanArray},
                                     {"ids", NrbfType::Int32Array},
                                     {"x", NrbfType::Single},
                                     {"on", NrbfType::Boolean}}};

// The values of kDotNetProbe as an object. The member order matters, since the writer's output is
// compared with .NET's byte for byte, and the explicit element types decide which type is written
// for each value.
engine::NrbfObject ProbeObject() {
    return {"Probe, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
            "Probe",
            {{"hp", std::int32_t{-2}},
             {"xs", std::vector<float>{0.5f, -1.0f}},
             {"flags", std::vector<bool>{true, false, true}},
             {"ids", std::vector<std::int32_t>{7}},
             {"x", 2.5f},
             {"on", true}}};
}

// Compares by index, so the members must come back in the order of kProbeClass whatever their
// order in the stream. The size check comes first because the loop would otherwise index past a
// shorter list.
void ExpectProbe(const engine::NrbfObject& o) {
    const auto want = ProbeObject();
    EXPECT_EQ(o.library, want.library);
    EXPECT_EQ(o.class_name, "Probe");
    ASSERT_EQ(o.members.size(), want.members.size());
    for (std::size_t i = 0; i < want.members.size(); ++i) {
        EXPECT_EQ(o.members[i].name, want.members[i].name);
        EXPECT_TRUE(o.members[i].value == want.members[i].value) << want.members[i].name;
    }
}

// Replaces the one occurrence of `from` in `bytes` by `to`.
Bytes Patch(Bytes bytes, const Bytes& from, const Bytes& to) {
    // The two expectations below do not stop the test, so a missing pattern needs the early
    // return; erasing from end() would be undefined.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << "pattern not found";
    if (at == bytes.end()) return bytes;
    // Starting one byte after the first match also finds an overlapping second one. A pattern that
    // matched twice could change a different field from the one the case is named after.
    EXPECT_EQ(std::search(at + 1, bytes.end(), from.begin(), from.end()), bytes.end())
        << "pattern not unique";
    // Kept as an offset because erase and insert invalidate iterators. The two patterns may differ
    // in length, and an empty `to` simply removes the bytes.
    auto pos = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + pos, to.begin(), to.end());
    return bytes;
}

// Turns the outcome into text. Accepted input gives "(no error)", which contains none of the
// expected messages, and an exception of another type passes through and fails the test.
std::string ErrorOf(const Bytes& bytes, const engine::NrbfClass& cls) {
    try {
        engine::ReadNrbf(bytes, cls);
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The two directions are checked separately against .NET's bytes, because a reader and a writer
// that shared the same mistake would still agree with each other.
TEST(Nrbf, ReadsWhatDotNetWritesAndWritesTheSameBytes) {
    ExpectProbe(engine::ReadNrbf(kDotNetProbe, kProbeClass));
    EXPECT_EQ(engine::WriteNrbf(ProbeObject()), kDotNetProbe);
}

TEST(Nrbf, MapsMembersByNameNotByPosition) {
    // The reversed object is written with "on" first and "hp" last, while kProbeClass keeps its
    // order. A reader going by position would meet a Boolean where it expects an Int32.
    auto shuffled = ProbeObject();
    std::reverse(shuffled.members.begin(), shuffled.members.end());
    ExpectProbe(engine::ReadNrbf(engine::WriteNrbf(shuffled), kProbeClass));
}

TEST(Nrbf, ResolvesArraysByIdInAnyOrderAndSharedReferences) {
    // Swap the records of arrays 3 and 4 (xs and flags).
    const Bytes xs = {0x0f, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                      0x0b, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf};
    const Bytes flags = {0x0f, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00,
                         0x00, 0x00, 0x01, 0x01, 0x00, 0x01};
    // The two records lie next to each other in the stream, so they are exchanged as one 31-byte
    // pattern: 18 bytes of xs and 13 of flags. The references in the class record keep their
    // order, so the ids no longer arrive in the order they were named.
    Bytes both = xs;
    both.insert(both.end(), flags.begin(), flags.end());
    Bytes swapped = flags;
    swapped.insert(swapped.end(), xs.begin(), xs.end());
    ExpectProbe(engine::ReadNrbf(Patch(kDotNetProbe, both, swapped), kProbeClass));

    // Two members of one type may share one array, as .NET writes a shared instance.
    engine::NrbfClass two{"Probe", {{"a", NrbfType::Int32Array}, {"b", NrbfType::Int32Array}}};
    // The arrays have equal contents, yet the writer gives each its own record, with ids 3 and 4.
    // The shared form therefore has to be made by patching.
    engine::NrbfObject obj{
        "L",
        "Probe",
        {{"a", std::vector<std::int32_t>{1, 2}}, {"b", std::vector<std::int32_t>{1, 2}}}};
    Bytes shared = engine::WriteNrbf(obj);
    // b's reference to 4 becomes 3, and record 4 goes.
    shared = Patch(shared, {0x09, 0x04, 0x00, 0x00, 0x00}, {0x09, 0x03, 0x00, 0x00, 0x00});
    // Without this removal the stream would hold an array that no member references, which is an
    // error of its own.
    shared = Patch(shared,
                   {0x0f, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x01, 0x00, 0x00,
                    0x00, 0x02, 0x00, 0x00, 0x00},
                   {});
    auto read = engine::ReadNrbf(shared, two);
    // Member b is the second user of array 3. It gets {1, 2} only if resolving a leaves the array
    // available for later references.
    EXPECT_TRUE(read.members[1].value == obj.members[1].value);
}

// One edit of kDotNetProbe and the message it must cause. `from` must occur exactly once in the
// stream, so some patterns carry neighbouring bytes only to be unique; `error` is a part of the
// message, not all of it.
struct Corruption {
    const char* name;
    Bytes from, to;
    const char* error;
};

TEST(Nrbf, RejectsEveryMalformedRecord) {
    // Integers in the patterns are little-endian. In "array length beyond the stream" the bytes 00
    // 00 00 10 are 0x10000000, the 268435456 of the expected message. Such a length has to be
    // refused by comparing it with the bytes that remain, before memory is reserved for it. When
    // adding a case, change one thing only, so that an earlier check does not answer first.
    const Corruption cases[] = {
        {"header record type",
         {0x00, 0x01, 0x00, 0x00, 0x00, 0xff},
         {0x01, 0x01, 0x00, 0x00, 0x00, 0xff},
         "expected stream header"},
        {"root id not positive",
         {0x00, 0x01, 0x00, 0x00, 0x00, 0xff},
         {0x00, 0x00, 0x00, 0x00, 0x00, 0xff},
         "root id 0"},
        {"format version",
         {0xff, 0xff, 0xff, 0xff, 0x01},
         {0xff, 0xff, 0xff, 0xff, 0x02},
         "format version 2.0"},
        {"library record type", {0x0c, 0x02}, {0x0d, 0x02}, "expected library record"},
        {"library id taken by the root", {0x0c, 0x02}, {0x0c, 0x01}, "library id 1"},
        {"library name longer than the stream",
         {0x02, 0x00, 0x00, 0x00, 0x3c},
         {0x02, 0x00, 0x00, 0x00, 0xff, 0x7f},
         "stream ends while reading library name"},
        {"string length over 31 bits",
         {0x02, 0x00, 0x00, 0x00, 0x3c},
         {0x02, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x7f},
         "bad string length"},
        {"class record of another kind",
         {0x05, 0x01, 0x00, 0x00, 0x00, 0x05},
         {0x04, 0x01, 0x00, 0x00, 0x00, 0x05},
         "expected class record"},
        {"class object id",
         {0x05, 0x01, 0x00, 0x00, 0x00, 0x05},
         {0x05, 0x09, 0x00, 0x00, 0x00, 0x05},
         "object id 9 is not the root id 1"},
        {"unknown class",
         {0x05, 0x50, 0x72, 0x6f, 0x62, 0x65, 0x06},
         {0x05, 0x50, 0x72, 0x6f, 0x62, 0x66, 0x06},
         "unknown class 'Probf'"},
        {"member count",
         {0x06, 0x00, 0x00, 0x00, 0x02},
         {0x07, 0x00, 0x00, 0x00, 0x02},
         "has 7 members, expected 6"},
        {"negative member count",
         {0x06, 0x00, 0x00, 0x00, 0x02},
         {0xff, 0xff, 0xff, 0xff, 0x02},
         "has -1 members"},
        {"unknown member", {0x02, 0x68, 0x70}, {0x02, 0x68, 0x71}, "unknown member 'hq'"},
        {"member named twice",
         {0x01, 0x78, 0x02, 0x6f, 0x6e},
         {0x01, 0x78, 0x02, 0x68, 0x70},
         "member 'hp' named twice"},
        {"primitive marked as string",
         {0x00, 0x07, 0x07, 0x07, 0x00, 0x00},
         {0x01, 0x07, 0x07, 0x07, 0x00, 0x00},
         "member 'hp' has binary type 1"},
        {"array marked as primitive",
         {0x00, 0x07, 0x07, 0x07, 0x00, 0x00},
         {0x00, 0x00, 0x07, 0x07, 0x00, 0x00},
         "member 'xs' has binary type 0"},
        {"member primitive type",
         {0x08, 0x0b, 0x01, 0x08, 0x0b, 0x01},
         {0x08, 0x08, 0x01, 0x08, 0x0b, 0x01},
         "member 'xs' holds Int32, expected Single[]"},
        {"class library id",
         {0x01, 0x02, 0x00, 0x00, 0x00, 0xfe},
         {0x01, 0x05, 0x00, 0x00, 0x00, 0xfe},
         "class names library id 5"},
        {"null array", {0x09, 0x03, 0x00, 0x00, 0x00}, {0x0a}, "member 'xs' is null"},
        {"array inline instead of referenced",
         {0x09, 0x03, 0x00, 0x00, 0x00},
         {0x0f, 0x03, 0x00, 0x00, 0x00},
         "member 'xs' expects a member reference"},
        {"reference to the root",
         {0x09, 0x03, 0x00, 0x00, 0x00},
         {0x09, 0x01, 0x00, 0x00, 0x00},
         "references id 1, which cannot be an array"},
        {"inline boolean byte",
         {0x20, 0x40, 0x01, 0x0f},
         {0x20, 0x40, 0x02, 0x0f},
         "boolean byte 2 in on"},
        {"unexpected record",
         {0x0f, 0x04, 0x00, 0x00, 0x00},
         {0x06, 0x04, 0x00, 0x00, 0x00},
         "unexpected record type 6"},
        {"array id not referenced",
         {0x0f, 0x05, 0x00, 0x00, 0x00},
         {0x0f, 0x06, 0x00, 0x00, 0x00},
         "array id 6 is not referenced"},
        {"array given twice",
         {0x0f, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0b},
         {0x0f, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0f,
          0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0b},
         "array id 5 given twice"},
        {"referenced array missing",
         {0x0f, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0b},
         {0x0b},
         "member 'ids' references id 5, which the stream does not hold"},
        {"array element type",
         {0x02, 0x00, 0x00, 0x00, 0x0b, 0x00},
         {0x02, 0x00, 0x00, 0x00, 0x08, 0x00},
         "array id 3 holds Int32, but member 'xs' is Single[]"},
        {"array of an unknown primitive",
         {0x02, 0x00, 0x00, 0x00, 0x0b, 0x00},
         {0x02, 0x00, 0x00, 0x00, 0x12, 0x00},
         "holds primitive type 18"},
        {"negative array length",
         {0x0f, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
         {0x0f, 0x03, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff},
         "array length -1"},
        {"array length beyond the stream",
         {0x0f, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
         {0x0f, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10},
         "array length 268435456"},
        {"array boolean byte",
         {0x01, 0x01, 0x00, 0x01, 0x0f},
         {0x01, 0x01, 0x00, 0xff, 0x0f},
         "boolean byte 255 in flags"},
        {"no end record",
         {0x07, 0x00, 0x00, 0x00, 0x0b},
         {0x07, 0x00, 0x00, 0x00},
         "stream ends while reading record type"},
        {"bytes after the end",
         {0x07, 0x00, 0x00, 0x00, 0x0b},
         {0x07, 0x00, 0x00, 0x00, 0x0b, 0x00},
         "1 bytes after the end record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the intact stream, so the edits do not add up.
        std::string error = ErrorOf(Patch(kDotNetProbe, c.from, c.to), kProbeClass);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Whatever the fault, the message must also say where in the stream it was found.
        EXPECT_NE(error.find("at offset"), std::string::npos) << error;
    }
}

TEST(Nrbf, EveryTruncationAndByteChangeIsAnErrorOrAValidObject) {
    // Runs from the empty stream to one byte short of the whole; the full length is left out
    // because it is valid. Every shorter prefix must throw, since the end record is the last byte.
    for (std::size_t n = 0; n < kDotNetProbe.size(); ++n) {
        Bytes cut(kDotNetProbe.begin(), kDotNetProbe.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(engine::ReadNrbf(cut, kProbeClass), engine::Error) << "cut at " << n;
    }
    // Any other failure (a crash, bad_alloc from a huge length, out-of-range access) fails here
    // or under the sanitizer build.
    for (std::size_t at = 0; at < kDotNetProbe.size(); ++at) {
        // Zero, one and the values around the sign bit reach the edges of counts, ids and type
        // codes. Where the value equals the byte already there, the stream is unchanged and simply
        // reads.
        for (std::uint8_t b : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            Bytes bytes = kDotNetProbe;
            bytes[at] = b;
            // No result is asserted, because a changed byte inside a number gives another valid
            // object. Only engine::Error is caught, so any other exception fails the test.
            try {
                engine::ReadNrbf(bytes, kProbeClass);
            } catch (const engine::Error&) {
            }
        }
    }
}

// --- the save record ---

VesperRoraSaving Sample() {
    // A valid record whose fields differ from one another, so that mixed-up members show. The
    // loops assign by index and rely on a new record already having its arrays at full length: 120
    // scenes, 50 events and 10 keys.
    VesperRoraSaving r;
    r._RealHp = 2;
    r._ThisLvl = 62;
    r._LastLvl = 27;
    for (std::size_t i = 0; i < 120; ++i) {
        r._LevelCoordsX[i] = static_cast<float>(i) * 0.1f;
        r._LevelCoordsY[i] = -static_cast<float>(i) - 0.5f;
        // True for 3, 10, 17 and so on, while the events below are true for 1, 5, 9; the two flag
        // arrays cannot pass for each other.
        r._HeroWasHere[i] = i % 7 == 3;
    }
    for (std::size_t i = 0; i < 50; ++i)
        r._UsedEvents[i] = i % 4 == 1;
    r._Keys[9] = true;
    r._Spells = {3, 1, 0, 0, 2};
    r._LastSaveX = 14.25f;
    r._LastSaveY = -0.125f;
    return r;
}

// The record's bytes without the writer's validation, as a damaged or foreign file may hold.
engine::NrbfObject RawObject(const VesperRoraSaving& r,
                             const std::string& class_name = "VesperRoraSaving") {
    // Names, types and order must follow the record's own serializer; RoundTripsEveryField
    // compares the two outputs. A field added to the record has to be added here as well.
    return {VesperRoraSaving::kLibrary,
            class_name,
            {{"_RealHp", std::int32_t{r._RealHp}},
             {"_ThisLvl", std::int32_t{r._ThisLvl}},
             {"_LastLvl", std::int32_t{r._LastLvl}},
             {"_LevelCoordsX", r._LevelCoordsX},
             {"_LevelCoordsY", r._LevelCoordsY},
             {"_UsedEvents", r._UsedEvents},
             {"_Keys", r._Keys},
             {"_HeroWasHere", r._HeroWasHere},
             {"_Spells", std::vector<std::int32_t>(r._Spells.begin(), r._Spells.end())},
             {"_LastSaveX", r._LastSaveX},
             {"_LastSaveY", r._LastSaveY}}};
}

// With another class name the same members appear under a foreign class, which
// AcceptsOnlyItsOwnClass uses.
Bytes RawBytes(const VesperRoraSaving& r, const std::string& class_name = "VesperRoraSaving") {
    return engine::WriteNrbf(RawObject(r, class_name));
}

// The counterpart of ErrorOf for the whole save record, so it also reports the length and range
// checks that the generic reader knows nothing about.
std::string SaveErrorOf(const Bytes& bytes) {
    try {
        VesperRoraSaving::Deserialize(bytes);
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SaveRecord, RoundTripsEveryField) {
    const auto r = Sample();
    const Bytes bytes = r.Serialize();
    // Ties RawBytes to the real format. Without this, the damaged records below could be rejected
    // for a difference in layout instead of for their damage.
    EXPECT_EQ(bytes, RawBytes(r));
    EXPECT_TRUE(VesperRoraSaving::Deserialize(bytes) == r);
    // The scene index edges are valid.
    for (int lvl : {0, 119}) {
        // Both ends of the range 0 to 119 must pass; the next test shows that -1 and 120 do not.
        auto edge = r;
        edge._ThisLvl = lvl;
        EXPECT_EQ(VesperRoraSaving::Deserialize(edge.Serialize())._ThisLvl, lvl);
    }
}

TEST(SaveRecord, WrongArrayLengthsAndSceneIndexAreUnreadable) {
    // `damage` is a plain function pointer, so the lambdas in the table cannot capture anything.
    // Each one changes a single field of a fresh Sample().
    struct Case {
        const char* name;
        void (*damage)(VesperRoraSaving&);
        const char* error;
    };
    // The lengths are off by one in both directions, empty, or borrowed from another array: events
    // get 120 entries and visited gets 50. The borrowed ones catch a check that uses the wrong
    // array's count.
    const Case cases[] = {
        {"X short", [](VesperRoraSaving& r) { r._LevelCoordsX.pop_back(); },
         "_LevelCoordsX has 119 entries, expected 120"},
        {"Y long", [](VesperRoraSaving& r) { r._LevelCoordsY.push_back(1); },
         "_LevelCoordsY has 121 entries, expected 120"},
        {"events", [](VesperRoraSaving& r) { r._UsedEvents.resize(120); },
         "_UsedEvents has 120 entries, expected 50"},
        {"keys empty", [](VesperRoraSaving& r) { r._Keys.clear(); },
         "_Keys has 0 entries, expected 10"},
        {"visited", [](VesperRoraSaving& r) { r._HeroWasHere.resize(50); },
         "_HeroWasHere has 50 entries, expected 120"},
        {"spells", [](VesperRoraSaving& r) { r._Spells.push_back(0); },
         "_Spells has 6 entries, expected 5"},
        {"scene -1", [](VesperRoraSaving& r) { r._ThisLvl = -1; },
         "_ThisLvl -1 is outside 0 to 119"},
        {"scene 120", [](VesperRoraSaving& r) { r._ThisLvl = 120; },
         "_ThisLvl 120 is outside 0 to 119"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Sample();
        c.damage(r);
        // The stream itself is well formed here, so the error has to come from the record's own
        // checks and not from the NRBF reader.
        std::string error = SaveErrorOf(RawBytes(r));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Nor is such a record ever written.
        EXPECT_THROW(r.Serialize(), engine::Error);
    }
}

TEST(SaveRecord, AcceptsOnlyItsOwnClass) {
    std::string error = SaveErrorOf(RawBytes(Sample(), "System.Object"));
    EXPECT_NE(error.find("unknown class 'System.Object'"), std::string::npos) << error;
    // A member of another type under a known name.
    auto wrong = RawObject(Sample());
    // Index 0 is _RealHp in RawObject. The writer takes the type from the value, so the file now
    // declares a Single under that name, and the reader must refuse it instead of converting.
    wrong.members[0].value = 1.0f;
    error = SaveErrorOf(engine::WriteNrbf(wrong));
    EXPECT_NE(error.find("member '_RealHp' holds Single, expected Int32"), std::string::npos)
        << error;
}

TEST(SaveRecord, EveryTruncationIsUnreadable) {
    const Bytes bytes = Sample().Serialize();
    // Covers the larger record with its long arrays, where most cuts fall inside array data. Each
    // must throw, so a half-written save can never load with default values in its missing part.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(VesperRoraSaving::Deserialize(cut), engine::Error) << "cut at " << n;
    }
}

// --- files ---

class SaveFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesper-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Log::SetEcho(false);
        // The capture is shared by the whole process, so messages from earlier tests would
        // otherwise satisfy the Contains checks.
        engine::Log::ClearCapture();
    }
    void TearDown() override {
        // Echo is process-wide too and has to be switched back on for the tests that follow.
        engine::Log::SetEcho(true);
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Counts everything directly in the folder, so a temporary file left beside the save raises
    // the number whatever its name is.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }
    std::filesystem::path dir_;
};

// Makes every write past `limit` bytes of a file fail (EFBIG) while in scope.
class FileSizeLimit {
  public:
    // The limit applies to the whole process, not to one file, so keep the scope small.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. Ignoring it before the limit drops lets the write
        // return an error that the code under test can handle.
        old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undoes the steps in reverse: the limit goes back up before the signal regains its old
    // handler, so the low limit is never active without the signal being ignored.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_signal_);
    }

  private:
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
};

TEST_F(SaveFiles, WriteReplacesTheFileAndReadGetsItBack) {
    const auto path = Path("VesperData.dat");
    // A record straight from its constructor must already pass the writer's checks.
    VesperRoraSaving first;
    first.WriteFile(path);
    EXPECT_TRUE(VesperRoraSaving::ReadFile(path) == first);
    // The second write goes over an existing file, and reading must then give the new record with
    // nothing left of the first.
    Sample().WriteFile(path);
    EXPECT_TRUE(VesperRoraSaving::ReadFile(path) == Sample());
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left behind
}

TEST_F(SaveFiles, FailedWriteKeepsTheOldSave) {
    const auto path = Path("VesperData.dat");
    Sample().WriteFile(path);
    const Bytes old = engine::ReadWholeFile(path);
    {
        // The new file fails part-way through its bytes.
        FileSizeLimit limit(100);
        // The two coordinate arrays alone take 2 * 120 * 4 = 960 bytes, so no record fits into 100
        // and the write is sure to fail.
        VesperRoraSaving other;
        EXPECT_THROW(other.WriteFile(path), engine::Error);
    }
    EXPECT_EQ(engine::ReadWholeFile(path), old);
    // The old save is the only entry, so the unfinished new file was removed after the failure.
    EXPECT_EQ(FileCount(), 1u);
    // A record that must not be written leaves the file alone, too.
    auto bad = Sample();
    // Outside 0 to 119, so the record is refused for its content, with no file size limit in play.
    bad._ThisLvl = 500;
    EXPECT_THROW(bad.WriteFile(path), engine::Error);
    EXPECT_EQ(engine::ReadWholeFile(path), old);
    // A folder that is not there.
    EXPECT_THROW(Sample().WriteFile(Path("missing/VesperData.dat")), engine::Error);
}

TEST_F(SaveFiles, UnreadableFileIsLoggedAndLeftAsItIs) {
    const auto path = Path("VesperData.dat");
    auto r = Sample();
    // One more than the 10 entries expected. The stream can still be parsed, so the failure is
    // found only by the record's length check.
    r._Keys.resize(11);
    const Bytes damaged = RawBytes(r);
    // The bytes are written directly, because the record's own serializer throws for this length.
    engine::WriteFileAtomic(path, damaged);
    EXPECT_THROW(VesperRoraSaving::ReadFile(path), engine::Error);
    EXPECT_TRUE(engine::Log::Contains("cannot be read back: save record: _Keys has 11 entries"));
    // Reading must not delete, rename or repair a file it rejects; the player's data stays as it
    // was.
    EXPECT_EQ(engine::ReadWholeFile(path), damaged);

    // Leaves only what the next read logs, so the check below cannot be met by a message from the
    // damaged file.
    engine::Log::ClearCapture();
    EXPECT_THROW(VesperRoraSaving::ReadFile(Path("none.dat")), engine::Error);
    EXPECT_TRUE(engine::Log::Contains("cannot open"));
}

TEST_F(SaveFiles, FileHelpers) {
    const auto path = Path("f.bin");
    EXPECT_FALSE(engine::FileExists(path));
    // Removing a file that is not there returns false and does not throw; true below means that a
    // file was really deleted.
    EXPECT_FALSE(engine::RemoveFile(path));
    // Parentheses matter: this is 1000 bytes of value 7, while braces would make a list of two
    // elements.
    const Bytes bytes(1000, 7);
    engine::WriteFileAtomic(path, bytes, {.sync = false});
    EXPECT_TRUE(engine::FileExists(path));
    EXPECT_EQ(engine::ReadWholeFile(path), bytes);
    // The file has 1000 bytes, one over the limit. It must be refused outright, not cut down to
    // 999.
    EXPECT_THROW(engine::ReadWholeFile(path, {.max_bytes = 999}), engine::Error);
    EXPECT_TRUE(engine::RemoveFile(path));
    EXPECT_FALSE(engine::FileExists(path));
}

}  // namespace
