// The "Copy" and "Cut" dialogs over their field tables. The tables live for
// the whole process: the choices left in them are the next defaults.
#pragma once

class CSelection;
class IScriptArgs;

struct CopyChoices
{
    bool events, tempos, meters, markers, splitAudio, linkedClips;
};

struct CutChoices
{
    bool events, tempos, meters, markers, deleteHole, splitAudio, alignToMeasures;
};

// Asks what to copy (or, when the selection holds only one kind other than
// events, takes that kind without asking); false on Cancel.
bool RunCopyDialog(CSelection* selection);
CopyChoices GetCopyChoices();
// 4 values (the four kinds), 5 (plus splitting) or 6 (plus linked clips).
void FillCopyChoicesFromScript(const IScriptArgs& args);

// Asks what to cut or delete, captioned with the invoking command's menu
// text; false on Cancel.
bool RunCutDialog(CSelection* selection);
CutChoices GetCutChoices();
// 5 values (the four kinds and Delete Hole) or 7 (plus splitting and
// alignment).
void FillCutChoicesFromScript(const IScriptArgs& args);
