#pragma once

namespace vesk::qt::player_status {

// The codes under which the main window registers each report kind with the GUI channel.
enum Code : int {
    PlaybackStarted = 0,
    PlaybackStopped = 1,
    PlaybackPaused = 2,
    PlaybackFading = 3,
    StatusFlowControl = 4,
    Key = 5,
    Tempo = 6,
    Meter = 7,
    Transposition = 8,
    TempoScale = 9,
    BarBeat = 10,
    Marker = 11,
    PageNum = 12,
    Playhead = 13,
    SongTitle = 14,
    SongLoaded = 15,
    LearnedMidiCommand = 16,
    MidiCommandCanceled = 17,
    MidiNotification = 18,
    VampOn = 19,
    VampOff = 20,
    StatusVolume = 21,
};

} // namespace vesk::qt::player_status
