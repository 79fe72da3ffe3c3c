/*
 * Describes a small two-song show and provides a fixture that writes a show to a folder before it
 * opens an interface there, since the interface reads the folder while it is constructed.
 */
#include "player_core_testing/show_folder_fixture.h"

namespace vesk::fixtures {

ShowBuilder TwoSongShow()
{
    ShowBuilder builder("Customer", "Show");
    builder.AddSong("1", "Opening").Meter(0, 4, 4).Tempo(0, 120).Bars(4).Page(0, 1).Page(3840, 2);
    builder.AddSong("2", "Finale").Meter(0, 4, 4).Tempo(0, 100).Bars(4).Page(0, 3);
    return builder;
}

FacadeFixture::FacadeFixture(const ShowBuilder& builder)
{
    builder.WriteTo(show_.Path());
    facade_ = std::make_unique<TestInterface>(show_.Path(), settings_.Path());
}

} // namespace vesk::fixtures
