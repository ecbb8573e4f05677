#include "RegularFile.h"

#include <cerrno>

#include "ErrorText.h"

QString ReadProblem(int error) {
    switch (error) {
        case kNotRegularFile:
            return QStringLiteral("일반 파일이 아님 (FIFO나 장치 등)");
        case kFileTooLarge:
            return QStringLiteral("파일이 너무 큼");
        case kKernelFile:
            return QStringLiteral("커널이 만들어 내는 파일임 (/proc, /sys 등)");
        case kWouldWait:
            return QStringLiteral("읽을 내용이 오지 않는 파일임");
        case EISDIR:
            return QStringLiteral("파일이 아니라 폴더임");
        case ELOOP:
            return QStringLiteral("심볼릭 링크임");
        case ENAMETOOLONG:
            return QStringLiteral("경로가 너무 김");
        default:
            return SystemErrorText(error);
    }
}
