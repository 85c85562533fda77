/*
 * Scans the text once with one index, skipping everything until a '>' and then gathering a tip
 * until its closing '<'. A tip cut off by the end of the text is still added, and so is an empty
 * one.
 */
#include "src32/wnx/shell/tips/TipFile.h"

std::vector<std::string> ParseTips(const std::string& raw)
{
    // Read as text: line ends are single '\n'.
    std::string content;
    content.reserve(raw.size());
    for (char c : raw)
        if (c != '\r')
            content += c;

    std::vector<std::string> tips;
    size_t i = 0;
    const size_t n = content.size();
    while (i < n)
    {
        if (content[i] != '>')
        {
            ++i;
            continue;
        }
        ++i;
        if (i < n && content[i] == '\n')
            ++i;
        std::string tip;
        bool ended = false;
        while (i < n && !ended)
        {
            const char c = content[i];
            if (c == '<')
            {
                // A '<' elsewhere than at a line end does not close the tip; it is dropped and the
                // text goes on.
                ++i;
                if (i >= n || content[i] == '\n')
                {
                    ended = true;
                    if (i < n)
                        ++i;
                }
            }
            else if (c == '\n')
            {
                tip += ' ';
                ++i;
            }
            else if (c == '\\' && i + 1 < n && (content[i + 1] == 'n' || content[i + 1] == 'p'))
            {
                tip += content[i + 1] == 'p' ? "\n\n" : "\n";
                i += 2;
                // The escape already broke the line, so the file's own line ends after it must not
                // add blanks.
                while (i < n && content[i] == '\n')
                    ++i;
            }
            else if (c == '>')
                ++i;
            else
            {
                tip += c;
                ++i;
            }
        }
        if (!tip.empty() && tip.back() == '\n')
            tip.pop_back();
        tips.push_back(tip);
    }
    return tips;
}
