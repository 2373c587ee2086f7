/*
 * Answers file, help and colour requests without windows. The file request is a prompt on the
 * command line that repeats until it gets a usable name or a cancel. A help request is printed and
 * also stored in a host area, where lastHelpRequest reads it back. Colour indexes are turned into
 * packed RGB values by table or by calculation.
 */
#include "ed/KoEdFileDialog.h"

#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoutPrintf.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct HelpArea : kohost::KoHostArea {
    bool asked = false;
    std::wstring file, topic;
};

// Reduces an extension list to its first entry without dots and stars: "*.abc;*.xyz" is cut to
// "*.abc" and then stripped to "abc". Null gives an empty string.
std::wstring firstExtension(const wchar_t* ext)
{
    std::wstring e = ext ? ext : L"";
    size_t semi = e.find(L';');
    if (semi != std::wstring::npos)
        e.erase(semi);
    while (!e.empty() && (e[0] == L'.' || e[0] == L'*'))
        e.erase(0, 1);
    return e;
}

std::filesystem::path asPath(std::wstring s)
{
    for (wchar_t& c : s)
        if (c == L'\\')
            c = L'/';
    return std::filesystem::path(kohost::toUtf8(s));
}

} // namespace

// On success *result holds one kStr buffer with the full path; on cancel it is null.
int koedGetFileNavDialog(const wchar_t* title, const wchar_t* defawlt, const wchar_t* ext, const wchar_t*, int flags,
                         resbuf** result)
{
    if (!result)
        return KoRes::kError;
    *result = nullptr;
    bool writing = flags & 1;
    std::wstring def = defawlt ? defawlt : L"";
    std::wstring prompt = L"\n" + std::wstring(title && *title ? title : L"File name");
    if (!def.empty())
        prompt += L" <" + def + L">";
    prompt += L": ";
    kohost::KoEdInputParser parser;
    kohost::KoEdRequestHint hint;
    hint.blanks = true; // file names may hold blanks
    // readRequestLine copies the blanks setting from the hint in force, so this scope has to stay
    // open around the whole loop.
    kohost::KoEdRequestHintScope hintScope(std::move(hint));
    while (true) {
        kohost::KoEdInputParser::Line line;
        if (!kohost::readRequestLine(prompt, parser, line) || line.kind == kohost::KoEdInputParser::Kind::kCancel) {
            kohost::markCommandCancelled();
            return KoRes::kCancel;
        }
        // Enter takes the default. With no default the name is empty and is refused below.
        std::wstring name = line.kind == kohost::KoEdInputParser::Kind::kEmpty ? def : line.text;
        if (line.kind == kohost::KoEdInputParser::Kind::kEvent || name.empty()) {
            kohost::refuseReply(L"A file name is required.");
            continue;
        }
        std::filesystem::path p = asPath(name);
        std::wstring e = firstExtension(ext);
        // Added only to a name that has none: with "abc", "plan" becomes "plan.abc" while
        // "plan.old" stays. This comes before the file check so that the completed name is the one
        // looked for.
        if (!p.has_extension() && !e.empty())
            p += "." + kohost::toUtf8(e);
        std::error_code ec;
        // Only a file to be read must exist; a name for writing is taken as it is. The error code
        // form keeps a file system error from throwing.
        if (!writing && !std::filesystem::is_regular_file(p, ec)) {
            koutPrintf(L"\nCannot find the file \"%s\".\n", kohost::fromUtf8(p.string()).c_str());
            continue;
        }
        std::filesystem::path full = std::filesystem::absolute(p, ec);
        resbuf* rb = koutNewRb(KoRt::kStr);
        // If the absolute path cannot be formed, the name as entered is used instead.
        rb->resval.rstring = koutNewString(kohost::fromUtf8((ec ? p : full).lexically_normal().string()).c_str());
        *result = rb;
        return KoRes::kNorm;
    }
}

int koedHelp(const wchar_t* pszHelpfile, const wchar_t* pszTopic, int)
{
    HelpArea& h = kohost::KoHost::instance().area<HelpArea>();
    h.asked = true;
    h.file = pszHelpfile ? pszHelpfile : L"";
    h.topic = pszTopic ? pszTopic : L"";
    if (h.file.empty())
        koutPrintf(L"\nHelp: %s\n", h.topic.c_str());
    else
        koutPrintf(L"\nHelp: %s (%s)\n", h.topic.c_str(), h.file.c_str());
    return KoRes::kNorm;
}

bool koedIsInBackgroundMode() { return false; }

// The result has red in the lowest byte, then green, then blue. An index outside 0-255 gives 0,
// the same as index 0.
unsigned long koedGetRGB(int color)
{
    // Indexes 1-9 are named colours, 250-255 greys; 10-249 run through 24 hues in steps of
    // 15 degrees, each in five brightnesses, full and half saturated.
    static const unsigned char named[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},
                                               {0, 255, 0},   {0, 255, 255}, {0, 0, 255},
                                               {255, 0, 255}, {255, 255, 255}, {128, 128, 128},
                                               {192, 192, 192}};
    double r, g, b;
    if (color < 0 || color > 255) {
        return 0;
    } else if (color < 10) {
        r = named[color][0];
        g = named[color][1];
        b = named[color][2];
    } else if (color >= 250) {
        static const unsigned char greys[6] = {51, 91, 132, 173, 214, 255};
        r = g = b = greys[color - 250];
    } else {
        static const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
        // The tens pick the hue and the last digit the shade. For 30 the hue is (3 - 1) * 15 = 30
        // degrees and the shade is 0, so v is 255 and s is 1. In sector 0 with f = 0.5 that gives
        // r = 255, g = 127.5 rounded to 128, and b = 0.
        double hue = (color / 10 - 1) * 15.0;
        int shade = color % 10;
        double v = value[shade / 2] * 255.0;
        // Digits come in pairs of equal brightness: the even one is fully saturated, the odd one
        // half.
        double s = (shade % 2) ? 0.5 : 1.0;
        double h6 = hue / 60.0;
        int sector = static_cast<int>(std::floor(h6)) % 6;
        double f = h6 - std::floor(h6);
        double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    auto byte = [](double x) { return static_cast<unsigned long>(std::lround(x)) & 0xFF; };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

namespace kohost {

// Returns false with empty strings until koedHelp has been called; after that it gives the latest
// request.
bool lastHelpRequest(std::wstring& file, std::wstring& topic)
{
    HelpArea& h = KoHost::instance().area<HelpArea>();
    file = h.file;
    topic = h.topic;
    return h.asked;
}

} // namespace kohost
