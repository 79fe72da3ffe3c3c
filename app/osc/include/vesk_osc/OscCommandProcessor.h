#pragma once

#include "vesk_osc/OscAddress.h"
#include "vesk_osc/OscMessage.h"
#include "vesk_osc/OscProcInterface.h"

#include <memory>

namespace vesk::osc {

// Parses each message's address and calls the matching handler operation.
class OscCommandProcessor {
public:
    explicit OscCommandProcessor(std::unique_ptr<OscProcInterface> handler);

    // Dispatches one message; every std::exception is reported to the handler, none escapes.
    void Process(const OscMessage& message);

private:
    void Dispatch_(const OscMessage& message);
    void DispatchEffect_(const OscAddress& address, const OscMessage& message);
    void DispatchEvent_(const OscAddress& address);
    void DispatchGeneral_(const OscAddress& address, const OscMessage& message);

    std::unique_ptr<OscProcInterface> handler_;
};

} // namespace vesk::osc
