#pragma once

#include <atomic>
#include <thread>
#include <vector>

// Keeps all cores but one busy with spinning threads while it lives.
class MachineLoad {
public:
    MachineLoad();
    ~MachineLoad();
    MachineLoad(const MachineLoad&) = delete;
    MachineLoad& operator=(const MachineLoad&) = delete;

    size_t Threads() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};
