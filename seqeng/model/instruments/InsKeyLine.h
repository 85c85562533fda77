// A key line of an instrument section: "Patch[bank]=title",
// "Key[bank,patch]=title", "Drum[bank,patch]=flag", "BankSelMethod=n",
// "UsesNotesAsControllers=n", "Control=title", "RPN=title" and
// "NRPN=title". Key words compare without regard to ASCII case; an asterisk
// as a field means any (-1).
#pragma once

struct InsKeyLine
{
    enum Key
    {
        Patch,
        KeyNames,
        Drum,
        BankSelMethod,
        UsesNotesAsControllers,
        Control,
        Rpn,
        Nrpn
    };

    Key key;
    int bank;
    int patch;
    // The rest of the line after the separator; points into the parsed line.
    const char* value;

    // 0 for a line of no known key word or of the wrong form; such lines
    // are ignored.
    static bool Parse(const char* line, InsKeyLine* parsed);
};
