#pragma once
// DDC/CI through the AV-service I2C calls of Apple-silicon Macs, found in IOKit at run time.

#include "imacddctransport.h"

class MacAppleSiliconDDCTransport : public IMacDDCTransport {
public:
    MacAppleSiliconDDCTransport() = default;

    const char* id() const override;
    bool probeBrightness(unsigned displayId, unsigned& current, unsigned& maximum) override;
    bool writeBrightness(unsigned displayId, unsigned value) override;
};
