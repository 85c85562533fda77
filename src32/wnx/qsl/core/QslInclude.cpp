/*
 * Loads a script file into a string, then reads and evaluates its expressions one after another.
 * Each is evaluated before the next is read, so a mistake late in the file shows up only after the
 * earlier expressions have taken effect.
 */
#include "src32/wnx/qsl/core/QslInclude.h"

#include <cstdio>
#include <new>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslEvaluator.h"
#include "src32/wnx/qsl/core/QslReader.h"

namespace qsl {

QslFileRead ReadQslFileText(const std::string& path, std::string* text)
{
    // Binary mode keeps the measured size equal to the bytes that fread delivers.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return QslFileRead::CannotOpen;
    // Stays -1 when the seek fails, which is then reported as TooLarge.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return QslFileRead::TooLarge;
    }
    try
    {
        text->assign(static_cast<size_t>(size), '\0');
    }
    catch (const std::bad_alloc&)
    {
        std::fclose(file);
        return QslFileRead::OutOfMemory;
    }
    const size_t got = size ? std::fread(&(*text)[0], 1, static_cast<size_t>(size), file) : 0;
    std::fclose(file);
    text->resize(got);
    // The text ends at its first NUL, as the reader sees it.
    text->resize(text->find('\0') == std::string::npos ? got : text->find('\0'));
    return QslFileRead::Ok;
}

QslValue QslInclude(int, char** args, QslScope* scope)
{
    const QslValue name = GetQslArg(String, args[1], scope);
    std::string text;
    switch (ReadQslFileText(name.text, &text))
    {
    case QslFileRead::Ok: break;
    // ThrowQslError does not return, so control never falls into the next case.
    case QslFileRead::OutOfMemory: ThrowQslError(QslErrOutOfMemory, nullptr);
    default: ThrowQslError(QslErrIncludeFile, name.text);
    }
    int position = 0;
    while (QslExprText expression = ReadQslExpr(text.c_str(), position, false))
        EvalQslExpr(expression.get(), scope);
    return QslValue::Empty();
}

} // namespace qsl
