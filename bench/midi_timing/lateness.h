#pragma once

#include <vector>

#include "sequencer/recording_sink.h"

// How late the messages were sent against their deadlines, in microseconds.
struct Lateness {
    size_t count = 0;
    double min = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Lateness MeasureLateness(const std::vector<sequencer::RecordedMessage>& messages);
