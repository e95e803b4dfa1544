// The alien's transmission after the fourteenth wave (MODE_TRANSMISSION).
#ifndef ZX_SCREENS_TRANSMISSION_H
#define ZX_SCREENS_TRANSMISSION_H

extern bool bDoStatic;
extern int iLastCommsStatic;
extern int iLastCommsFrame;
extern int iCommsFrame;

void CommunicationMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests); the game itself never resets them.
void ResetTransmissionGlobals();

#endif
