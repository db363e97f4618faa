// FilePreferenceStore: the file format and the crash-safe write sequence.
//
//   format helpers  - UTF-8 check, hex, checksum
//   Encode / Decode - header line + JSON body (docs/saves.md)
//   Open            - prefs.dat, else prefs.dat.bak, else empty; a save this
//                     build cannot read is left alone
//   Flush           - tmp, sync, backup, rename, sync folder
#include "engine/prefs/FilePreferenceStore.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/FileSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

using nlohmann::json;

namespace {

// ------------------------------------------------------------ format helpers

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    // Each pass takes one character: the lead byte gives the number of continuation bytes n and
    // the top bits of cp, and each continuation byte adds six bits. For example C3 A9 gives n = 1
    // and cp = 3, then (3 << 6) | 0x29 = 0xE9.
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            // A stray continuation byte (80 to BF) or a byte from F8 up cannot start a character.
            return false;
        }
        // The last continuation byte sits at i + n, so that index must lie inside the string
        // before the loop below reads it.
        if (i + n >= s.size()) return false;  // cut off
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses a code point that would have fitted in fewer bytes: C0 80 decodes to 0 with n =
        // 1, which is below 0x80.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::string ToHex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        // Where char is signed, a byte from 80 up would be negative and so would the index after
        // the shift. As unsigned, FF splits into 15 and 15 and is written ff.
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reads two digits at a time and stops at the first pair that is not wholly hex: in 4g from_chars
// takes only the 4, so r.ptr falls short and the pair is refused. On false, out may already hold
// the bytes before the bad pair, so a caller must not use it.
bool FromHex(std::string_view s, std::string& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + i + 2) return false;
        out.push_back(static_cast<char>(v));
    }
    return true;
}

// Keys that JSON cannot carry as they are (not UTF-8, or starting with NUL)
// are written as NUL + hex of their bytes.
std::string EncodeKey(const std::string& key) {
    if (!key.empty() && key[0] != '\0' && IsValidUtf8(key)) return key;
    if (key.empty()) return key;
    return std::string(1, '\0') + ToHex(key);
}

// Undoes EncodeKey. The leading NUL is an unambiguous mark for hex, because EncodeKey never writes
// a key that starts with NUL as it is.
bool DecodeKey(const std::string& text, std::string& key) {
    if (text.empty() || text[0] != '\0') {
        key = text;
        return true;
    }
    return FromHex(std::string_view(text).substr(1), key);
}

// Writes a pair of type letter and value, so the type survives the trip: the int 1 becomes ["i",1]
// and the float 1 becomes ["f",1.0]. Infinities and NaN go in as words because JSON has no numbers
// for them, and a string that is not UTF-8 goes in as hex under x because dump throws on invalid
// UTF-8.
json EncodeValue(const PrefValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return json::array({"i", *i});
    if (const float* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) return json::array({"f", "nan"});
        if (std::isinf(*f)) return json::array({"f", *f > 0 ? "inf" : "-inf"});
        // Written as the double of the float: reads back to the same float.
        return json::array({"f", static_cast<double>(*f)});
    }
    const std::string& s = std::get<std::string>(v);
    if (IsValidUtf8(s)) return json::array({"s", s});
    return json::array({"x", ToHex(s)});
}

// An unknown type letter or a wrong shape answers false, which makes Decode refuse the whole file.
// The output is assigned only when the answer is true.
bool DecodeValue(const json& e, PrefValue& out) {
    if (!e.is_array() || e.size() != 2 || !e[0].is_string()) return false;
    const std::string& type = e[0].get_ref<const std::string&>();
    const json& v = e[1];
    if (type == "i") {
        if (!v.is_number_integer()) return false;
        const int64_t i = v.get<int64_t>();
        // Compared in 64 bits before narrowing: 2147483648 is refused here, where a cast alone
        // would turn it into -2147483648.
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (type == "f") {
        // Accepts integers as well, so a float entry holding a plain 2 reads as 2.0.
        if (v.is_number()) {
            out = static_cast<float>(v.get<double>());
            return true;
        }
        if (v == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (v == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (v == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (type == "s") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    if (type == "x") {
        std::string bytes;
        if (!v.is_string() || !FromHex(v.get_ref<const std::string&>(), bytes)) return false;
        out = std::move(bytes);
        return true;
    }
    return false;
}

// Fills the digits from last to first, four bits each, and keeps leading zeros, so 10 gives
// 000000000000000a. Decode refuses a checksum field that is not exactly 16 characters.
std::string Hex64(uint64_t v) {
    char buf[17];
    for (int i = 15; i >= 0; --i, v >>= 4) buf[i] = "0123456789abcdef"[v & 15];
    buf[16] = 0;
    return buf;
}

}  // namespace

// Folds in one byte at a time, xor before multiply, with the product wrapping modulo 2^64. The
// order and both constants belong to the file format: changing them makes existing saves fail with
// a checksum mismatch.
uint64_t FilePreferenceStore::Checksum(std::string_view data) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : data) {
        // Without the cast a negative char would be sign-extended and flip the upper bits of h
        // too, so the result would depend on whether the platform's char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// ----------------------------------------------------------- Encode / Decode

std::string FilePreferenceStore::Encode(const std::map<std::string, Value>& values) {
    // One entry per line keeps the file readable and diffs small.
    std::string body = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        body += first ? "\n" : ",\n";
        first = false;
        body += json(EncodeKey(key)).dump();
        body += ":";
        body += EncodeValue(value).dump();
    }
    body += "\n}\n";
    // Length and checksum cover the body alone, up to and including its last newline, so the body
    // must be complete before this line. An empty map gives a body of 4 bytes; a single int 5
    // under the key a gives 16.
    std::string header = std::string(kMagic) + " " + std::to_string(kFormatVersion) + " " +
                         std::to_string(body.size()) + " " + Hex64(Checksum(body)) + "\n";
    return header + body;
}

// Checks from the outside in: magic, header line, version, length, checksum, then the JSON and its
// entries, so the error names the first thing found wrong. The map is cleared at the start and
// again after a bad entry, so it is empty whenever the answer is false; Open relies on this when
// it passes the same map for both files.
bool FilePreferenceStore::Decode(std::string_view text, std::map<std::string, Value>& values,
                                 std::string& error) {
    values.clear();
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    const std::string_view magic = kMagic;
    // Compares no more of the magic than the text has, so a file cut down to QUAY passes here and
    // is reported below as truncated, not as a foreign file.
    if (text.substr(0, magic.size()) != magic.substr(0, std::min(magic.size(), text.size()))) {
        error = "not a preferences file (bad magic)";
        return false;
    }
    const size_t eol = text.find('\n');
    if (eol == std::string_view::npos) {
        error = "truncated inside the header line";
        return false;
    }
    std::string_view header = text.substr(0, eol);
    std::string_view body = text.substr(eol + 1);
    // Header: magic, version, body length, checksum, separated by single spaces.
    std::string_view fields[4];
    size_t count = 0;
    // Two spaces in a row give an empty field, which shifts the rest along, and a fifth field
    // leaves header non-empty; the test after the loop catches both.
    while (!header.empty() && count < 4) {
        const size_t sp = header.find(' ');
        fields[count++] = header.substr(0, sp);
        header = sp == std::string_view::npos ? std::string_view() : header.substr(sp + 1);
    }
    if (count != 4 || !header.empty() || fields[0] != magic) {
        error = "malformed header line";
        return false;
    }
    int version = 0;
    auto vr = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), version);
    if (vr.ec != std::errc() || vr.ptr != fields[1].data() + fields[1].size() || version < 1) {
        error = "malformed format version";
        return false;
    }
    // Tested before length and checksum are parsed, so those two fields need not make sense to
    // this build for the file to be reported as newer.
    if (version > kFormatVersion) {
        error = "format version " + std::to_string(version) + " is newer than this build reads (" +
                std::to_string(kFormatVersion) + ")";
        return false;
    }
    uint64_t length = 0, sum = 0;
    auto lr = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), length);
    auto sr = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), sum, 16);
    if (lr.ec != std::errc() || lr.ptr != fields[2].data() + fields[2].size() || sr.ec != std::errc() ||
        sr.ptr != fields[3].data() + fields[3].size() || fields[3].size() != 16) {
        error = "malformed header line";
        return false;
    }
    if (body.size() < length) {
        error = "truncated: " + std::to_string(body.size()) + " of " + std::to_string(length) + " body bytes";
        return false;
    }
    if (body.size() > length) {
        error = "unexpected bytes after the body";
        return false;
    }
    if (Checksum(body) != sum) {
        error = "checksum mismatch";
        return false;
    }
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which the next line tests.
    json doc = json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the body is not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string key;
        Value value;
        if (!DecodeKey(it.key(), key) || !DecodeValue(it.value(), value)) {
            error = "malformed entry " + json(it.key()).dump();
            values.clear();
            return false;
        }
        values[std::move(key)] = std::move(value);
    }
    return true;
}

// Looks only at the magic and the number after it, skipping Decode's other checks. Judge can
// therefore recognise a newer file even when Decode gave up earlier, for instance on a header with
// more than four fields.
int FilePreferenceStore::FormatVersion(std::string_view text) {
    const std::string_view magic = kMagic;
    if (text.size() <= magic.size() || text.substr(0, magic.size()) != magic || text[magic.size()] != ' ')
        return 0;
    const std::string_view rest = text.substr(magic.size() + 1);
    int version = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), version);
    if (r.ec != std::errc() || r.ptr == rest.data() + rest.size() || *r.ptr != ' ') return 0;
    return version;
}

// --------------------------------------------------------------------- Open

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dataDir, FileSystem* fs)
    : m_values(std::make_unique<MemoryPreferenceStore>()),
      m_dir(std::move(dataDir)),
      m_fs(fs ? fs : &FileSystem::Real()) {
    // Reads the files during construction, so m_values, m_dir and m_fs must all be set by now.
    Open();
}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    return m_values->HasKey(key);
}
PrefType FilePreferenceStore::TypeOf(const std::string& key) const {
    return m_values->TypeOf(key);
}
int32_t FilePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return m_values->GetInt(key, defaultValue);
}
float FilePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return m_values->GetFloat(key, defaultValue);
}
std::string FilePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return m_values->GetString(key, defaultValue);
}
std::vector<std::string> FilePreferenceStore::Keys() const {
    return m_values->Keys();
}

void FilePreferenceStore::SetInt(const std::string& key, int32_t value) {
    // Storing the value already held leaves the store clean, so a later Flush does not touch the
    // disk for it. The type is compared too: an int 1 over a float 1 is a change.
    if (m_values->TypeOf(key) == PrefType::Int && m_values->GetInt(key) == value) return;
    m_values->SetInt(key, value);
    m_dirty = true;
}
void FilePreferenceStore::SetFloat(const std::string& key, float value) {
    // Compared bit for bit so NaN and -0 count as changes only when they are.
    if (m_values->TypeOf(key) == PrefType::Float) {
        float old = m_values->GetFloat(key);
        if (std::memcmp(&old, &value, sizeof value) == 0) return;
    }
    m_values->SetFloat(key, value);
    m_dirty = true;
}
void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (m_values->TypeOf(key) == PrefType::String && m_values->GetString(key) == value) return;
    m_values->SetString(key, value);
    m_dirty = true;
}
void FilePreferenceStore::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and must not mark the store dirty, or the next Flush
    // would rewrite the files needlessly.
    if (!m_values->HasKey(key)) return;
    m_values->DeleteKey(key);
    m_dirty = true;
}
void FilePreferenceStore::DeleteAll() {
    if (m_values->Entries().empty()) return;
    m_values->DeleteAll();
    m_dirty = true;
}

// Defined here because the header only forward-declares MemoryPreferenceStore, and unique_ptr
// needs the complete type to delete it.
FilePreferenceStore::~FilePreferenceStore() = default;

namespace {

// What opening makes of one of the two files.
struct FileVerdict {
    // Damaged and Missing files may be replaced by a later save; LeftAlone turns saving off for
    // the life of the store.
    enum Kind { Good, Missing, Damaged, LeftAlone };
    Kind kind = Missing;
    StoreProblem problem = StoreProblem::None;  // why it is left alone
    std::string reason;                         // for the log: "is bad: checksum mismatch"
};

// Reads and decodes one file and sorts the outcome into a verdict; it logs nothing, since the same
// verdict weighs differently for the main file and the backup. The values are filled only for
// Good.
FileVerdict Judge(FileSystem& fs, const std::filesystem::path& path,
                  std::map<std::string, PrefValue>& values) {
    std::string text, error;
    FileVerdict v;
    switch (fs.Read(path, text)) {
        case FileSystem::ReadStatus::Ok:
            if (FilePreferenceStore::Decode(text, values, error)) {
                v.kind = FileVerdict::Good;
            } else if (FilePreferenceStore::FormatVersion(text) > FilePreferenceStore::kFormatVersion) {
                // Not damaged: written by a newer build, which must find it as it left it.
                v = {FileVerdict::LeftAlone, StoreProblem::Newer, "is from a newer version: " + error};
            } else {
                v = {FileVerdict::Damaged, StoreProblem::None, "is bad: " + error};
            }
            break;
        case FileSystem::ReadStatus::Missing:
            v = {FileVerdict::Missing, StoreProblem::None, "is missing"};
            break;
        case FileSystem::ReadStatus::Error:
            // May well be intact (left owned by another user, say): never replaced.
            v = {FileVerdict::LeftAlone, StoreProblem::Unreadable, "cannot be read"};
            break;
        case FileSystem::ReadStatus::NotRegular:
            v = {FileVerdict::Damaged, StoreProblem::None, "is not a regular file"};
            break;
        case FileSystem::ReadStatus::TooLarge:
            v = {FileVerdict::Damaged, StoreProblem::None,
                 "is larger than " + std::to_string(FileSystem::kMaxReadBytes) + " bytes"};
            break;
    }
    return v;
}

}  // namespace

void FilePreferenceStore::Open() {
    // A failure here does not stop opening: the files are still tried, and WriteFiles tries to
    // create the folder again at each save.
    if (!m_fs->CreateDirectories(m_dir))
        Log::Error("Preferences: cannot create the data folder " + m_dir.string() +
                   "; changes will not be saved");
    const std::filesystem::path mainPath = m_dir / kFileName;
    const std::filesystem::path backupPath = m_dir / kBackupName;

    std::map<std::string, Value> values;
    const FileVerdict main = Judge(*m_fs, mainPath, values);
    if (main.kind == FileVerdict::Good) {
        m_values->ReplaceAll(std::move(values));
        m_source = Source::Main;
        return;
    }
    const FileVerdict backup = Judge(*m_fs, backupPath, values);
    // Only when both are missing is this a first run. A missing prefs.dat beside a backup in any
    // other state goes on to the error paths below.
    if (main.kind == FileVerdict::Missing && backup.kind == FileVerdict::Missing) {
        m_source = Source::Fresh;  // first run
        return;
    }

    if (main.kind == FileVerdict::LeftAlone) {
        // The backup is one save older; play may go on from it, but nothing is
        // saved, or the next flushes would replace both files.
        m_leftAlone = main.problem;
        Log::Error("Preferences: " + mainPath.string() + " " + main.reason +
                   "; it is left as it is and nothing will be saved");
        // Unlike the repair case further down, the store is not marked dirty here, because Flush
        // must refuse to write. Changes made during play live in memory only.
        if (backup.kind == FileVerdict::Good) {
            m_values->ReplaceAll(std::move(values));
            m_source = Source::Backup;
            Log::Info("Preferences: playing on from the backup " + backupPath.string());
        } else {
            m_source = Source::Empty;
        }
        return;
    }

    // From here on prefs.dat is missing or damaged, so nothing in it needs keeping and the backup
    // decides what happens.
    Log::Error("Preferences: " + mainPath.string() + " " + main.reason + "; reading the backup " +
               backupPath.string());
    if (backup.kind == FileVerdict::Good) {
        m_values->ReplaceAll(std::move(values));
        m_source = Source::Backup;
        m_dirty = true;  // the next Flush repairs prefs.dat
        return;
    }
    if (backup.kind == FileVerdict::LeftAlone) {
        // The backup may hold everything: writing prefs.dat twice would replace it.
        m_leftAlone = backup.problem;
        Log::Error("Preferences: the backup " + backupPath.string() + " " + backup.reason +
                   "; it is left as it is, nothing will be saved, and play starts with empty preferences");
        m_source = Source::Empty;
        return;
    }
    Log::Error("Preferences: the backup " + backupPath.string() + " " + backup.reason +
               "; starting with empty preferences");
    // The store stays clean, so the bad files remain on disk until a value changes and Flush
    // succeeds.
    m_source = Source::Empty;
}

StoreProblem FilePreferenceStore::Problem() const {
    // A file left alone outranks failed writes, and since m_leftAlone is set only while opening,
    // this answer lasts. Otherwise one failed flush still reports None, the second in a row
    // reports CannotWrite, and a success resets the count.
    if (m_leftAlone != StoreProblem::None) return m_leftAlone;
    return m_failedFlushes >= kFailuresReported ? StoreProblem::CannotWrite : StoreProblem::None;
}

// -------------------------------------------------------------------- Flush

bool FilePreferenceStore::Flush() {
    // Comes before the refusal below, so a store that must not save still answers true while there
    // is nothing to save.
    if (!m_dirty) return true;
    if (m_leftAlone != StoreProblem::None) {
        if (!m_refusalLogged)
            Log::Warning("Preferences: not saving, so that the files in " + m_dir.string() +
                         " stay as they are");
        m_refusalLogged = true;
        return false;
    }
    if (!WriteFiles()) {
        // m_dirty stays set after a failure, so the next Flush tries the whole sequence again even
        // if no value has changed since.
        ++m_failedFlushes;
        return false;
    }
    m_failedFlushes = 0;
    m_dirty = false;
    return true;
}

bool FilePreferenceStore::WriteFiles() {
    const std::filesystem::path mainPath = m_dir / kFileName;
    const std::filesystem::path tempPath = m_dir / kTempName;
    const std::filesystem::path backupPath = m_dir / kBackupName;
    // For failures up to and including the rename, while prefs.dat is still the old file. It
    // removes the temporary file and returns false, so callers can return its result directly.
    auto fail = [&](const std::string& what) {
        Log::Error("Preferences: " + what + "; the last saved file is kept");
        m_fs->Remove(tempPath);
        return false;
    };

    if (!m_fs->CreateDirectories(m_dir)) return fail("cannot create the data folder " + m_dir.string());
    const std::string text = Encode(m_values->Entries());
    if (!m_fs->Write(tempPath, text)) {
        // Something stale in the temporary's place (an empty folder, a FIFO, a
        // symlink) blocks it: clear it away and write once more.
        if (!m_fs->Remove(tempPath) || !m_fs->Write(tempPath, text))
            return fail("cannot write " + tempPath.string());
    }
    // The contents must be on disk before the rename. Otherwise a power cut could keep the new
    // name but lose the data, leaving a truncated prefs.dat.
    if (!m_fs->Sync(tempPath)) return fail("cannot sync " + tempPath.string());

    // Keep the current file as the backup, but only if it checks out: a bad
    // prefs.dat must never replace a good backup.
    std::string current, error;
    std::map<std::string, Value> scratch;
    // The file is read afresh from disk and decoded only to check it; scratch is thrown away. On a
    // first save there is no prefs.dat and the backup step is skipped.
    if (m_fs->Read(mainPath, current) == FileSystem::ReadStatus::Ok && Decode(current, scratch, error)) {
        // The old backup goes first because a hard link cannot be made over an existing name;
        // prefs.dat is still whole in between. The link gives the current file a second name, so
        // the rename below replaces only the first name and the old contents live on as the
        // backup.
        bool backedUp = m_fs->Remove(backupPath) && m_fs->Link(mainPath, backupPath);
        if (!backedUp) {
            // No hard links here (some file systems): copy instead.
            backedUp = m_fs->Write(backupPath, current) && m_fs->Sync(backupPath);
        }
        // Failing to keep a backup does not fail the save: the new values are already synced in
        // the temporary file.
        if (!backedUp) Log::Warning("Preferences: cannot keep the previous file as " + backupPath.string());
    }

    // The rename swaps the file in one step, so prefs.dat is the complete old file before it and
    // the complete new one after it.
    if (!m_fs->Rename(tempPath, mainPath))
        return fail("cannot rename " + tempPath.string() + " to " + mainPath.string());
    // Does not go through fail, whose message that the last saved file is kept would no longer
    // hold after the rename. Returning false keeps the store dirty and counts as a failed flush.
    if (!m_fs->SyncDir(m_dir)) {
        // The new file is in place but may not survive a power cut yet; try again next time.
        Log::Error("Preferences: cannot sync the data folder " + m_dir.string());
        return false;
    }
    return true;
}

}  // namespace engine
