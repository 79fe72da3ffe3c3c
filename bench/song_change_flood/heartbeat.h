#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace vesk::bench {

// A timer on the GUI thread that beats every 10 ms and keeps when each beat came: the gaps between
// beats show how long the thread was kept from its event loop.
class Heartbeat : public QObject {
public:
    Heartbeat();

    void Start();
    void Stop();
    // The gaps between beats in milliseconds, sorted.
    std::vector<double> SortedGapsMs() const;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> beatsNs_;
};

// The value below which `fraction` of the sorted values lie; 0 for none.
double Percentile(const std::vector<double>& sorted, double fraction);

} // namespace vesk::bench
