#include "ErrorText.h"

#include <cerrno>

QString SystemErrorText(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("찾을 수 없음");
        case ENOTDIR:
            return QStringLiteral("경로의 폴더를 찾을 수 없음");
        case EACCES:
        case EPERM:
            return QStringLiteral("권한 없음");
        case EROFS:
            return QStringLiteral("읽기 전용 디스크");
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return QStringLiteral("디스크 공간 부족");
        case EIO:
            return QStringLiteral("입출력 오류");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("사용 중");
        case EFBIG:
            return QStringLiteral("파일이 너무 큼");
        case EMLINK:
            return QStringLiteral("폴더에 항목이 너무 많음");
        case ENOTSUP:
            return QStringLiteral("이 디스크에서 할 수 없는 작업");
        case ENOMEM:
            return QStringLiteral("메모리 부족");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("열린 파일이 너무 많음");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("장치를 찾을 수 없음");
#ifdef ESTALE
        case ESTALE:
#endif
#ifdef EHOSTDOWN
        case EHOSTDOWN:
#endif
        case ENOTCONN:
        case ETIMEDOUT:
        case EHOSTUNREACH:
            return QStringLiteral("네트워크 디스크에 연결할 수 없음");
        case EAGAIN:
        case EINTR:
            return QStringLiteral("잠시 뒤에 다시 해 주십시오");
        default:
            if (error > kWindowsError && error < kWindowsError + 0x10000)
                return QStringLiteral("오류 %1").arg(error - kWindowsError);
            // The number tells a helper what it was.
            return QStringLiteral("오류 %1").arg(error);
    }
}
