#include "FailureReason.h"

#include <cerrno>

#include "ErrorText.h"
#include "FileSystem.h"

QString FailureReason(int error, bool sinceRenamed) {
    switch (error) {
        case kChangedSinceAdded:
            return sinceRenamed ? QStringLiteral("이름을 바꾼 뒤에 바뀐 항목")
                                : QStringLiteral("추가한 뒤에 바뀐 항목");
        case EEXIST:
        case ENOTEMPTY:
            return QStringLiteral("같은 이름이 이미 있음");
        case ENAMETOOLONG:
            return QStringLiteral("이름이 너무 김");
        case EXDEV:
            return QStringLiteral("다른 디스크로 옮길 수 없음");
        case EINVAL:
        case EILSEQ:
            return QStringLiteral("쓸 수 없는 이름");
        case ELOOP:
            return QStringLiteral("경로에 심볼릭 링크가 있음");
        case EISDIR:
            return QStringLiteral("같은 이름의 폴더가 있음");
        default:
            return SystemErrorText(error);
    }
}
