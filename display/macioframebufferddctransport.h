#pragma once
// DDC/CI through the I2C buses of the display's framebuffer (Intel Macs).

#include "imacddctransport.h"

#include "sysapi/displays.h"

class MacIOFramebufferDDCTransport : public IMacDDCTransport {
public:
    MacIOFramebufferDDCTransport() = default;

    const char* id() const override;
    bool probeBrightness(unsigned displayId, unsigned& current, unsigned& maximum) override;
    bool writeBrightness(unsigned displayId, unsigned value) override;

    // The framebuffer that drives the display, a reference the caller gives back with
    // sysapi::i2c::release.
    static bool resolveFramebufferService(unsigned displayId, sysapi::displays::ServiceHandle& service);
    static bool ddcRead(sysapi::displays::ServiceHandle service, unsigned char vcp, unsigned& current,
                        unsigned& maximum);
    static bool ddcWrite(sysapi::displays::ServiceHandle service, unsigned char vcp, unsigned value);
};
