// The colours of the drawing window, kept per profile in the registry store.
#pragma once

// Colours as 0x00BBGGRR, like koedGetRGB.
struct KoEdColorSettings {
    unsigned long modelBackground = 0x000000;  // model space
    unsigned long layoutBackground = 0xFFFFFF; // layouts (paper space)
};

// The current profile's colours; a colour never set, or stored as anything but a DWORD, keeps
// its default. false only for a null settings.
bool koedGetCurrentColors(KoEdColorSettings* settings);
// Stores the colours in the current profile; false for a null settings or when the store refuses.
bool koedSetCurrentColors(const KoEdColorSettings* settings);
