/*
 * Supplies the change log tests with exact file reading and writing and with one fixed, varied
 * log. The log is built afresh on each call from constants, so two calls give equal logs and tests
 * can compare against a new one.
 */
#include "logdata_fixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace changelog_test {

// Replaces an existing file. Binary mode stops newline translation, so NUL bytes and line ends
// arrive as given.
void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CL::ChangeLog SampleChangeLog()
{
    CL::ChangeLog log;
    log.SetVersion(cmn::VESKVersion(3, 12));
    log.SetShowName("Harbour Lights");
    log.SetCustomerName("Northside Players");
    log.SetNetworks({CL::NetworkPath("Desk", "N1", "127.0.0.1", 53000, 0),
                     CL::NetworkPath("Lights", "N2", "10.0.0.7", 8000, 1)});
    log.SetOutputPaths({{"p1", CL::OutputPath("p1", "Stage L", "hw:0", "Main card")},
                        {"p2", CL::OutputPath("p2", "Monitors", "")}});

    // Events are added out of tick order on purpose of no one kind: the transpose at 0 follows a
    // cut at 4800, since order matters only within a kind.
    CL::SongLog& first = log.AddSongLog("1");
    first.SetAttacca(1);
    first.AddEvent(CL::Vamp(960, 1920, "E1", 0));
    first.AddEvent(CL::Repeat(1920, 3840, "E2", 2));
    CL::Cut cut(4800, 5760, "E3", 0);
    cut.set_value("trim");
    first.AddEvent(cut);
    first.AddEvent(CL::Transpose(0, 9600, "E4", -3));
    first.AddEvent(CL::TempoScale(480, 960, "E5", 1.05));
    first.AddEvent(CL::Marker(0, "Verse \"one\" – Anfang", "E6"));
    first.AddEvent(CL::Click(960, 1440, "E7", 8));
    first.AddEvent(CL::Fermata(6000, 6480, "E8", 0));
    first.AddEvent(CL::Caesura(7200, "E9", 4));
    first.AddEvent(CL::Sfx(100, 0, "E10", CL::SfxProperties{"Thunder"}));
    // The last argument makes this an ambient sound effect, which has an end tick and its own
    // code, 82. The one before it is a plain effect, code 81, with end 0.
    first.AddEvent(CL::Sfx(200, 900, "E11", CL::SfxProperties{"Rain"}, true));
    first.AddEvent(CL::Osc(300, "E12", CL::OscProperties("/cue/7/go", "N1")));

    CL::SongLog& second = log.AddSongLog("10a");
    second.SetAttacca(2);
    second.AddEvent(CL::Marker(480, "Bridge", "E13"));
    // A song with no events and its attacca left unset, added after "10a".
    log.AddSongLog("2");
    return log;
}

} // namespace changelog_test
