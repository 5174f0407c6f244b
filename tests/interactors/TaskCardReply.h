#pragma once

/**
 * Execution 4: one chain whose question holds a gallery (component 100) answered with one photo,
 * and one entity attachment of the component's entity value 17. %1 is the server's base URL.
 */
inline const char taskCardExecutionReply[] = R"({
  "execution": {"id": 4, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "attachments": [{"id": 31, "url": "%1/files/31/plan.pdf"}],
  "project_component_params": [{"id": 2, "question_component_id": 100, "execution_id": 4, "question_id": 7,
    "params": {}, "attachments": [{"entity_value_id": 17, "attachment_ids": [31]}]}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 4, "questions": [{"id": 7, "title": "question", "position": 1, "question_components": [
      {"id": 100, "type": "gallery", "position": 1, "header": "photos", "executionId": 4, "questionId": 7,
       "chainId": 40, "stageId": 1}]}]}],
  "selected_chains": [{"id": 40, "selected_chain_id": 40, "position": 1, "execution_id": 4, "name": "chain",
    "questions": [{"id": 7, "question_components": [
      {"id": 100, "type": "gallery", "answer": [{"id": 51, "url": "%1/files/a.jpg"}]}]}]}]
})";
