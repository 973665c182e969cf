/*
 * Defines the transport interface's defaulted virtual destructor out of line, in one translation
 * unit.
 */
#include "imacddctransport.h"

IMacDDCTransport::~IMacDDCTransport() = default;
