// The alien's transmission after the fourteenth wave (MODE_TRANSMISSION).
#ifndef ZX_SCREENS_TRANSMISSION_H
#define ZX_SCREENS_TRANSMISSION_H

extern bool bDoStatic;
extern int iLastCommsStatic;
extern int iLastCommsFrame;
extern int iCommsFrame;

void CommunicationMode();

#endif
