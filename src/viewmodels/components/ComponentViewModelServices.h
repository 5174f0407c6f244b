#pragma once

class AudioRecordingInteractor;
class ComponentsViewModel;
class DocumentsEDSignatureInteractor;
class ExecutionContextInteractor;
class GeoManager;
class InfoConnectionsModel;
class SystemModel;
class TaskProgressInteractor;
class TaskStateManager;
class VideoAttachmentInteractor;

/** The services a component view model may be built with; none is owned. */
struct ComponentViewModelServices
{
    TaskProgressInteractor *taskProgressInteractor = nullptr;
    TaskStateManager *taskStateManager = nullptr;
    AudioRecordingInteractor *audioInteractor = nullptr;
    VideoAttachmentInteractor *attachmentFilesInteractor = nullptr;
    ExecutionContextInteractor *executionContext = nullptr;
    DocumentsEDSignatureInteractor *signatureInteractor = nullptr;
    InfoConnectionsModel *infoConnectionsModel = nullptr;
    SystemModel *systemModel = nullptr;
    GeoManager *geoManager = nullptr;
    /** The list that builds and owns the view models. */
    ComponentsViewModel *componentsViewModel = nullptr;
};
