// What the fuzzing harnesses share: a scratch folder of the process, and a fresh host session
// for each input (its own $MORVIK_HOME, answers queued, optionally the module attached), so that
// no input sees what an earlier one left behind.
#pragma once

#include "ed/KoEdIo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class KoApDocument;
class KoDbDatabase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace oxafuzz {

// A folder of this process (in memory where the system has one), emptied at exit.
const std::filesystem::path& scratch();
// Writes the bytes to a file of the scratch folder and returns its path.
std::wstring writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size);
std::wstring writeScratch(const std::string& name, std::string_view bytes);

// The bytes as UTF-8 text, invalid sequences replaced, and split into lines.
std::wstring text(const std::uint8_t* data, std::size_t size);
std::vector<std::wstring> lines(const std::wstring& text);

// Reads input bytes as the harness consumes them: small numbers, then the rest.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::size_t left() const { return m_size - m_at; }
    const std::uint8_t* rest() const { return m_data + m_at; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The host (and, withModule, the module linked into the harness, started as the host starts a
// loaded one) is started once for the process: the module cannot start again in a process
// once it has ended, as a module unloaded from a host is loaded afresh.
void startHost(bool withModule);

// For one input: a new document with a new drawing, current, whose requests read the queued
// answers; closed afterwards, with the command line's log cleared.
class Drawing {
public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    kohost::KoEdQueueInput& input() { return *m_input; }
    KoApDocument* doc() const { return m_doc; }
    KoDbDatabase* db() const;

private:
    KoApDocument* m_doc = nullptr;
    kohost::KoEdQueueInput* m_input = nullptr;
};

// Closes every open document and clears the command line's log.
void closeDocuments();

// Every entity of every block of the drawing: its extents, its graphics drawn into a recording, a
// curve's length and points, its crossings with the entity before it and its data list.
void walkEntities(KoDbDatabase* db);

} // namespace oxafuzz
